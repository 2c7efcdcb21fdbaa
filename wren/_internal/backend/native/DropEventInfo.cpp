#include "wren/_internal/backend/native/DropEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(DropEventInfo, "wren._internal.backend.native.DropEventInfo", runtime::Object) {
    c.field("type", &DropEventInfo::type)
        .field("file", &DropEventInfo::file)
        .method("clone", &DropEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<DropEventInfo>(runtime::argOr(a, 0, int32_t(0)),
                                                runtime::arg<std::optional<std::string>>(a, 1));
        });
}

DropEventInfo::DropEventInfo(int32_t type, std::optional<std::string> file) : type(type), file(std::move(file)) {}

runtime::Ref<DropEventInfo> DropEventInfo::clone() const { return runtime::make<DropEventInfo>(type, file); }

}  // namespace wren::_internal::backend::native
