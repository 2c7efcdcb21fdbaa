#include "heron/text/Font.h"

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/utils/Assets.h"

namespace heron::text {

using runtime::Ref;
using runtime::Value;

std::map<std::optional<std::string>, Ref<Font>> Font::__fontByName;
std::vector<Ref<Font>> Font::__registeredFonts;

RUNTIME_REGISTER_CLASS(Font, "heron.text.Font", wren::text::Font) {
    using runtime::Args;
    using runtime::arg;
    c.field("__initialized", &Font::__initialized)
        .constructor([](Args a) { return runtime::make<Font>(arg<std::optional<std::string>>(a, 0)); })
        .method("__initialize", &Font::__initialize)
        .method("__fromWrenFont", &Font::__fromWrenFont, runtime::mayBeNull<0>)
        .staticMethod("registerFont", 1, [](Args a) {
            Font::registerFont(a.empty() ? Value() : a[0]);
            return Value();
        })
        .staticMethod("fromBytes", 1,
                      [](Args a) { return Value(Font::fromBytes(runtime::argOr<Ref<wren::utils::Bytes>>(a, 0, nullptr))); })
        .staticField("__fontByName", &Font::__fontByName)
        .staticField("__registeredFonts", &Font::__registeredFonts)
        .staticMethod("fromFile", 1, [](Args a) { return Value(Font::fromFile(arg<std::optional<std::string>>(a, 0))); })
        .staticMethod("loadFromFile",
                      1, [](Args a) { return Value(Font::loadFromFile(arg<std::optional<std::string>>(a, 0))); });
}

Font::Font(const std::optional<std::string>& name) : wren::text::Font(runtime::EmptyInit{}) { __construct(name); }

void Font::registerFont(const Value& font) {
    Ref<runtime::Object> candidate;
    if (const runtime::ClassInfo* cls = font.asClass()) {
        candidate = cls->create();
    } else if (font.isObject() && !font.isAnonymous()) {
        candidate = font.asObject();
    }
    if (!candidate) return;
    auto* typed = dynamic_cast<Font*>(candidate.get());
    if (!typed) throw runtime::Exception("Invalid Cast");
    registerFont(Ref<Font>(typed));
}

void Font::registerFont(const Ref<Font>& font) {
    if (!font) return;
    __registeredFonts.push_back(font);
    __fontByName[font->name] = font;
}

Ref<Font> Font::fromBytes(const Ref<wren::utils::Bytes>& bytes) { return loadedFromBytes<Font>(bytes); }

Ref<Font> Font::fromFile(const std::optional<std::string>& path) { return loadedFromFile<Font>(path); }

Ref<wren::app::Future> Font::loadFromFile(const std::optional<std::string>& path) {
    return wren::text::Font::loadFromFile(path)->then([](const Value& loaded) {
        auto font = runtime::make<Font>();
        font->__fromWrenFont(Ref<wren::text::Font>(dynamic_cast<wren::text::Font*>(loaded.asObject().get())));
        return wren::app::Future::withValue(Value(font));
    });
}

void Font::__fromWrenFont(const Ref<wren::text::Font>& font) {
    if (font) __copyFrom(font);
}

bool Font::__initialize() {
    if (__initialized) return true;
    if (!src.isNull()) {
        if (unitsPerEM == 0) __initializeSource();
        __initialized = true;
    } else if (__fontID && wren::utils::Assets::isLocal(*__fontID, std::nullopt, true)) {
        __fromBytes(wren::utils::Assets::getBytes(*__fontID));
        __initialized = true;
    }
    return __initialized;
}

}  // namespace heron::text
