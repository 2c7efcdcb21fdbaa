#include "heron/utils/_internal/TouchData.h"

#include "heron/display/DisplayObject.h"
#include "runtime/ClassInfo.h"

namespace heron::utils::_internal {

runtime::Ref<wren::utils::ObjectPool<TouchData>> TouchData::__pool = runtime::make<wren::utils::ObjectPool<TouchData>>(
    [] { return runtime::make<TouchData>(); }, [](TouchData* data) { data->reset(); });

TouchData::~TouchData() = default;

void TouchData::reset() {
    rollOutStack.clear();
    touch = nullptr;
    touchDownTarget = nullptr;
    touchOverTarget = nullptr;
}

}  // namespace heron::utils::_internal

template class wren::utils::ObjectPool<heron::utils::_internal::TouchData>;

RUNTIME_REGISTER_CLASS(heron::utils::_internal::TouchData, "heron.utils._internal.TouchData", runtime::Object) {
    using heron::utils::_internal::TouchData;
    c.field("rollOutStack", &TouchData::rollOutStack)
        .field("touch", &TouchData::touch)
        .field("touchDownTarget", &TouchData::touchDownTarget)
        .field("touchOverTarget", &TouchData::touchOverTarget);
    c.method("reset", &TouchData::reset);
    c.staticField("__pool", &TouchData::__pool);
}
