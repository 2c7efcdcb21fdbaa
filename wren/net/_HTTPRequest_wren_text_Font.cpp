#include "wren/net/_HTTPRequest_wren_text_Font.h"

#include "wren/text/Font.h"
#include "runtime/ClassInfo.h"

namespace wren::net {

RUNTIME_REGISTER_CLASS(_HTTPRequest_wren_text_Font, "wren.net._HTTPRequest_wren_text_Font", _HTTPRequest_Bytes) {
    c.constructor([](runtime::Args a) { return runtime::make<_HTTPRequest_wren_text_Font>(runtime::arg<std::optional<std::string>>(a, 0)); });
    c.method("fromBytes", &_HTTPRequest_wren_text_Font::fromBytes);
}

runtime::Value _HTTPRequest_wren_text_Font::fromBytes(const runtime::Ref<utils::Bytes>& bytes) { return runtime::Value(text::Font::fromBytes(bytes)); }

}  // namespace wren::net
