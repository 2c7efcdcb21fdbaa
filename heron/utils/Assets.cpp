#include "heron/utils/Assets.h"

#include "heron/display/BitmapData.h"
#include "heron/events/Event.h"
#include "heron/media/Sound.h"
#include "heron/utils/AssetCache.h"
#include "heron/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/app/Event.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"

namespace heron::utils {

using runtime::Ref;

runtime::Ref<IAssetCache> Assets::cache = runtime::make<AssetCache>();
runtime::Ref<events::EventDispatcher> Assets::dispatcher = runtime::make<events::EventDispatcher>();

namespace {
namespace assets_detail {

// The display-layer font class belongs to the text layer, which registers it by this name.
Ref<wren::text::Font> newDisplayFont() {
    const runtime::ClassInfo* type = runtime::ClassInfo::forName("heron.text.Font");
    if (!type) throw runtime::Exception("Assets.getFont needs the display layer's font class heron.text.Font");
    const runtime::Value noName;
    Ref<wren::text::Font> font(dynamic_cast<wren::text::Font*>(type->create(std::span(&noName, 1)).get()));
    if (!font) throw runtime::Exception("heron.text.Font is not a font");
    return font;
}

void wrenAssetsChanged() { Assets::WrenAssets_onChange(); }

}  // namespace assets_detail
}  // namespace

bool Assets::cacheUsable(bool useCache) { return useCache && cache && cache->get_enabled(); }

Ref<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    if (cacheUsable(useCache) && cache->hasBitmapData(id)) {
        Ref<display::BitmapData> cached = cache->getBitmapData(id);
        if (isValidBitmapData(cached)) return cached;
    }
    auto image = wren::utils::Assets::getImage(id, false);
    if (!image) return nullptr;
    Ref<display::BitmapData> bitmapData = display::BitmapData::fromImage(image);
    if (cacheUsable(useCache)) cache->setBitmapData(id, bitmapData);
    return bitmapData;
}

Ref<wren::text::Font> Assets::getFont(const std::string& id, bool useCache) {
    if (cacheUsable(useCache) && cache->hasFont(id)) return cache->getFont(id);
    auto face = wren::utils::Assets::getFont(id, false);
    Ref<wren::text::Font> font = assets_detail::newDisplayFont();
    if (!face) return font;
    const runtime::Value faceValue(face);
    font->getClass()->method(*font, "__fromWrenFont").call(std::span(&faceValue, 1));
    if (cacheUsable(useCache)) cache->setFont(id, font);
    return font;
}

Ref<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
    if (cacheUsable(useCache) && cache->hasSound(id)) return cache->getSound(id);
    auto buffer = wren::utils::Assets::getAudioBuffer(id, false);
    if (!buffer) return nullptr;
    Ref<media::Sound> sound = media::Sound::fromAudioBuffer(buffer);
    if (cacheUsable(useCache)) cache->setSound(id, sound);
    return sound;
}

Ref<ByteArrayData> Assets::getBytes(const std::string& id) {
    return _ByteArray::ByteArray_Impl_::fromWrenBytes(wren::utils::Assets::getBytes(id));
}

Assets::Text Assets::getText(const std::string& id) { return wren::utils::Assets::getText(id); }

bool Assets::exists(const std::string& id, const Text& type) {
    return wren::utils::Assets::exists(id, type ? type : Text("BINARY"));
}

bool Assets::isLocal(const std::string& id, const Text& type, bool useCache) {
    if (cacheUsable(useCache)) {
        if ((!type || *type == "IMAGE") && cache->hasBitmapData(id)) return true;
        if ((!type || *type == "FONT") && cache->hasFont(id)) return true;
        if ((!type || *type == "SOUND" || *type == "MUSIC") && cache->hasSound(id)) return true;
    }
    const size_t colon = id.find(':');
    const std::string libraryName = colon == std::string::npos ? std::string() : id.substr(0, colon);
    const std::string symbol = colon == std::string::npos ? id : id.substr(colon + 1);
    Ref<wren::utils::AssetLibrary> library = wren::utils::Assets::getLibrary(libraryName);
    if (!library) return false;
    return library->isLocal(symbol, type);
}

Ref<wren::utils::AssetLibrary> Assets::getLibrary(const Text& name) { return wren::utils::Assets::getLibrary(name); }

void Assets::addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture,
                              int32_t priority, bool useWeakReference) {
    forwardWrenChanges_();
    if (dispatcher) dispatcher->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void Assets::forwardWrenChanges_() {
    auto& onChange = wren::utils::Assets::onChange;
    const wren::app::_Event_Void_Void::Listener forward(&assets_detail::wrenAssetsChanged);
    if (onChange && !onChange->has(forward)) onChange->add(forward);
}

bool Assets::dispatchEvent(events::Event& event) { return dispatcher ? dispatcher->dispatchEvent(event) : true; }

bool Assets::isValidBitmapData(const Ref<display::BitmapData>& bitmapData) { return bitmapData && bitmapData->image; }

void Assets::WrenAssets_onChange() {
    auto change = runtime::make<events::Event>("change");
    dispatchEvent(*change);
}

}  // namespace heron::utils

RUNTIME_REGISTER_CLASS(heron::utils::Assets, "heron.utils.Assets", runtime::Object) {
    using heron::utils::Assets;
    using runtime::Args;
    using runtime::Value;
    using Text = std::optional<std::string>;
    c.staticField("cache", &Assets::cache);
    c.staticField("dispatcher", &Assets::dispatcher);
    c.staticMethod("getBitmapData", 2, [](Args a) {
        return Value(Assets::getBitmapData(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true)));
    });
    c.staticMethod("getFont", 2, [](Args a) { return Value(Assets::getFont(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true))); });
    c.staticMethod("getSound", 2, [](Args a) { return Value(Assets::getSound(runtime::arg<std::string>(a, 0), runtime::argOr(a, 1, true))); });
    c.staticMethod("getBytes", 1, [](Args a) { return Value(Assets::getBytes(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("getText", 1, [](Args a) { return runtime::toValue(Assets::getText(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("exists", 2, [](Args a) { return Value(Assets::exists(runtime::arg<std::string>(a, 0), runtime::arg<Text>(a, 1))); });
    c.staticMethod("isLocal", 3, [](Args a) {
        return Value(Assets::isLocal(runtime::arg<std::string>(a, 0), runtime::arg<Text>(a, 1), runtime::argOr(a, 2, true)));
    });
    c.staticMethod("getLibrary", 1, [](Args a) { return Value(Assets::getLibrary(runtime::arg<Text>(a, 0))); });
    c.staticMethod("addEventListener", 5, [](Args a) {
        Assets::forwardWrenChanges_();
        if (!Assets::dispatcher) return Value();
        return Assets::dispatcher->getClass()->method(*Assets::dispatcher, "addEventListener").call(a);
    });
    c.staticMethod("dispatchEvent", 1, [](Args a) {
        auto event = runtime::arg<runtime::Ref<heron::events::Event>>(a, 0);
        return Value(Assets::dispatchEvent(*event));
    });
    c.staticMethod("isValidBitmapData", 1, [](Args a) {
        return Value(
            Assets::isValidBitmapData(runtime::argOr<runtime::Ref<heron::display::BitmapData>>(a, 0, nullptr)));
    });
    c.staticMethod("isValidSound", 1, [](Args a) {
        return Value(Assets::isValidSound(runtime::argOr<runtime::Ref<heron::media::Sound>>(a, 0, nullptr)));
    });
    c.staticMethod("WrenAssets_onChange", 0, [](Args) {
        Assets::WrenAssets_onChange();
        return Value();
    });
}
