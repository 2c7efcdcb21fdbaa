#include "wren/text/Font.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/net/_HTTPRequest_wren_text_Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/NativeEntry.h"

namespace wren::text {

using runtime::Ref;
using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(Font, "wren.text.Font", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.field("ascender", &Font::ascender)
        .field("descender", &Font::descender)
        .field("height", &Font::height)
        .field("name", &Font::name)
        .field("numGlyphs", &Font::numGlyphs)
        .field("src", &Font::src)
        .field("underlinePosition", &Font::underlinePosition)
        .field("underlineThickness", &Font::underlineThickness)
        .field("unitsPerEM", &Font::unitsPerEM)
        .field("__fontID", &Font::__fontID)
        .field("__fontPath", &Font::__fontPath)
        .field("__fontPathWithoutDirectory", &Font::__fontPathWithoutDirectory)
        .field("__init", &Font::__init)
        .constructor([](Args a) { return runtime::make<Font>(arg<std::optional<std::string>>(a, 0)); })
        .method("__setSize", 2, [](Font& f, Args a) {
            f.__setSize(arg<int32_t>(a, 0), arg<std::optional<int32_t>>(a, 1));
            return Value();
        })
        .method("__copyFrom", &Font::__copyFrom, runtime::mayBeNull<0>)
        .method("__fromFile", &Font::__fromFile)
        .method("__fromBytes", &Font::__fromBytes, runtime::mayBeNull<0>)
        .method("__initializeSource", &Font::__initializeSource)
        .staticMethod("fromFile", 1, [](Args a) { return Value(Font::fromFile(arg<std::optional<std::string>>(a, 0))); })
        .staticMethod("fromBytes", 1,
                      [](Args a) { return Value(Font::fromBytes(runtime::argOr<Ref<utils::Bytes>>(a, 0, nullptr))); })
        .staticMethod("loadFromFile", 1, [](Args a) { return Value(Font::loadFromFile(arg<std::optional<std::string>>(a, 0))); });
}

namespace {
namespace font_detail {

// A static of the asset registry, reached by name: the registry sits beside this class in the
// layer and is made ready at start-up, before any font asks it.
Value assetsCall(const char* name, std::vector<Value> args) {
    const auto* assets = runtime::ClassInfo::forName("wren.utils.Assets");
    if (!assets || !assets->findStatic(name)) return Value();
    return assets->getStatic(name).call(args);
}

}  // namespace font_detail
}  // namespace

Font::Font(const std::optional<std::string>& name) { __construct(name); }

void Font::__construct(const std::optional<std::string>& givenName) {
    if (givenName) name = givenName;
    if (__init) return;
    ascender = descender = height = numGlyphs = underlinePosition = underlineThickness = unitsPerEM = 0;
    if (__fontID) {
        if (font_detail::assetsCall("isLocal", {Value(*__fontID)}).toBool())
            __fromBytes(font_detail::assetsCall("getBytes", {Value(*__fontID)}).as<utils::Bytes>());
    } else if (__fontPath) {
        __fromFile(*__fontPath);
    }
}

void Font::__fromBytes(const Ref<utils::Bytes>& bytes) {
    __fontPath.reset();
    __fontPathWithoutDirectory.reset();
    runtime::native::clearFailure();
    src = N::wren_font_load_bytes(Value(bytes));
    __initializeSource();
}

void Font::__fromFile(const std::string& path) {
    __fontPath = path;
    const size_t cut = path.find_last_of("/\\");
    __fontPathWithoutDirectory = cut == std::string::npos ? path : path.substr(cut + 1);
    runtime::native::clearFailure();
    src = N::wren_font_load_file(Value(path));
    __initializeSource();
}

void Font::__initializeSource() {
    if (!src.isNull()) {
        if (!name) {
            const Value family = N::wren_font_get_family_name(src);
            if (family.isString()) name = family.asString();
        }
        ascender = N::wren_font_get_ascender(src);
        descender = N::wren_font_get_descender(src);
        height = N::wren_font_get_height(src);
        numGlyphs = N::wren_font_get_num_glyphs(src);
        underlinePosition = N::wren_font_get_underline_position(src);
        underlineThickness = N::wren_font_get_underline_thickness(src);
        unitsPerEM = N::wren_font_get_units_per_em(src);
    }
    __init = true;
}

void Font::__copyFrom(const Ref<Font>& other) {
    if (!other) return;
    ascender = other->ascender;
    descender = other->descender;
    height = other->height;
    name = other->name;
    numGlyphs = other->numGlyphs;
    src = other->src;
    underlinePosition = other->underlinePosition;
    underlineThickness = other->underlineThickness;
    unitsPerEM = other->unitsPerEM;
    __fontID = other->__fontID;
    __fontPath = other->__fontPath;
    __fontPathWithoutDirectory = other->__fontPathWithoutDirectory;
    __init = true;
}

void Font::__setSize(int32_t size, std::optional<int32_t> dpi) { N::wren_font_set_size(src, size, dpi.value_or(72)); }

Ref<Font> Font::fromBytes(const Ref<utils::Bytes>& bytes) { return loadedFromBytes<Font>(bytes); }

Ref<Font> Font::fromFile(const std::optional<std::string>& path) { return loadedFromFile<Font>(path); }

Ref<app::Future> Font::loadFromFile(const std::optional<std::string>& path) {
    return utils::Bytes::loadFromFile(path)->then([where = path.value_or("null")](const Value& bytes) {
        auto font = fromBytes(bytes.as<utils::Bytes>());
        return font ? app::Future::withValue(Value(font)) : app::Future::withError(Value(where + ": " + runtime::native::failureReason()));
    });
}

}  // namespace wren::text
