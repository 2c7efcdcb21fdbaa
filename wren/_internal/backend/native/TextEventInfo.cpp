#include "wren/_internal/backend/native/TextEventInfo.h"

#include "runtime/ClassInfo.h"

namespace wren::_internal::backend::native {

RUNTIME_REGISTER_CLASS(TextEventInfo, "wren._internal.backend.native.TextEventInfo", runtime::Object) {
    c.field("type", &TextEventInfo::type)
        .field("windowID", &TextEventInfo::windowID)
        .field("text", &TextEventInfo::text)
        .field("start", &TextEventInfo::start)
        .field("length", &TextEventInfo::length)
        .field("id", &TextEventInfo::id)
        .method("clone", &TextEventInfo::clone)
        .constructor([](runtime::Args a) {
            return runtime::make<TextEventInfo>(runtime::argOr(a, 0, int32_t(0)), runtime::argOr(a, 1, int32_t(0)),
                                                runtime::arg<std::optional<std::string>>(a, 2),
                                                runtime::argOr(a, 3, int32_t(0)), runtime::argOr(a, 4, int32_t(0)));
        });
}

TextEventInfo::TextEventInfo(int32_t type, int32_t windowID, std::optional<std::string> text, int32_t start,
                             int32_t length)
    : type(type), windowID(windowID), text(std::move(text)), start(start), length(length) {}

runtime::Ref<TextEventInfo> TextEventInfo::clone() const {
    return runtime::make<TextEventInfo>(type, windowID, text, start, length);
}

}  // namespace wren::_internal::backend::native
