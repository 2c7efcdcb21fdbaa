#include "heron/display/_internal/ShaderBuffer.h"

#include "runtime/ClassInfo.h"

#include <utility>

namespace heron::display::_internal {

void ShaderBuffer::update(runtime::Ref<runtime::Object> value) { shader = std::move(value); }

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::ShaderBuffer, "heron.display._internal.ShaderBuffer",
                       runtime::Object) {
    using heron::display::_internal::ShaderBuffer;
    c.field("shader", &ShaderBuffer::shader);
    c.method("update", &ShaderBuffer::update);
    c.constructor([](runtime::Args) { return runtime::make<ShaderBuffer>(); });
}
