#include "heron/utils/AssetLibrary.h"

#include "runtime/ClassInfo.h"
#include "wren/app/Future.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"
#include "wren/text/Font.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetManifest.h"
#include "wren/utils/Bytes.h"

namespace heron::utils {

using runtime::Ref;
using Base = wren::utils::AssetLibrary;

Ref<AssetLibrary> AssetLibrary::wrap(const Ref<Base>& library) {
    if (!library) return nullptr;
    if (auto* own = dynamic_cast<AssetLibrary*>(library.get())) return Ref<AssetLibrary>(own);
    auto wrapper = runtime::make<AssetLibrary>();
    wrapper->__proxy = library;
    return wrapper;
}

Ref<AssetLibrary> AssetLibrary::fromBundle(const Ref<wren::utils::AssetBundle>& bundle) { return wrap(Base::fromBundle(bundle)); }
Ref<AssetLibrary> AssetLibrary::fromManifest(const Ref<wren::utils::AssetManifest>& manifest) {
    return wrap(Base::fromManifest(manifest));
}

bool AssetLibrary::exists(const std::string& id, const Text& type) { return __proxy ? __proxy->exists(id, type) : Base::exists(id, type); }
runtime::Value AssetLibrary::getAsset(const std::string& id, const Text& type) {
    return __proxy ? __proxy->getAsset(id, type) : Base::getAsset(id, type);
}
Ref<wren::media::AudioBuffer> AssetLibrary::getAudioBuffer(const std::string& id) {
    return __proxy ? __proxy->getAudioBuffer(id) : Base::getAudioBuffer(id);
}
Ref<wren::utils::Bytes> AssetLibrary::getBytes(const std::string& id) { return __proxy ? __proxy->getBytes(id) : Base::getBytes(id); }
Ref<wren::text::Font> AssetLibrary::getFont(const std::string& id) { return __proxy ? __proxy->getFont(id) : Base::getFont(id); }
Ref<wren::graphics::Image> AssetLibrary::getImage(const std::string& id) { return __proxy ? __proxy->getImage(id) : Base::getImage(id); }
AssetLibrary::Text AssetLibrary::getPath(const std::string& id) { return __proxy ? __proxy->getPath(id) : Base::getPath(id); }
AssetLibrary::Text AssetLibrary::getText(const std::string& id) { return __proxy ? __proxy->getText(id) : Base::getText(id); }
bool AssetLibrary::isLocal(const std::string& id, const Text& type) { return __proxy ? __proxy->isLocal(id, type) : Base::isLocal(id, type); }
Ref<wren::app::Future> AssetLibrary::load() { return __proxy ? __proxy->load() : Base::load(); }
Ref<wren::app::Future> AssetLibrary::loadAudioBuffer(const std::string& id) {
    return __proxy ? __proxy->loadAudioBuffer(id) : Base::loadAudioBuffer(id);
}
Ref<wren::app::Future> AssetLibrary::loadBytes(const std::string& id) { return __proxy ? __proxy->loadBytes(id) : Base::loadBytes(id); }
Ref<wren::app::Future> AssetLibrary::loadFont(const std::string& id) { return __proxy ? __proxy->loadFont(id) : Base::loadFont(id); }
Ref<wren::app::Future> AssetLibrary::loadImage(const std::string& id) { return __proxy ? __proxy->loadImage(id) : Base::loadImage(id); }
Ref<wren::app::Future> AssetLibrary::loadText(const std::string& id) { return __proxy ? __proxy->loadText(id) : Base::loadText(id); }

}  // namespace heron::utils

RUNTIME_REGISTER_CLASS(heron::utils::AssetLibrary, "heron.utils.AssetLibrary", wren::utils::AssetLibrary) {
    using heron::utils::AssetLibrary;
    c.field("__proxy", &AssetLibrary::__proxy);
    c.method("bind", &AssetLibrary::bind);
    c.staticMethod("fromBundle", 1, [](runtime::Args a) {
        return runtime::Value(
            AssetLibrary::fromBundle(runtime::argOr<runtime::Ref<wren::utils::AssetBundle>>(a, 0, nullptr)));
    });
    c.staticMethod("fromManifest", 1, [](runtime::Args a) {
        return runtime::Value(
            AssetLibrary::fromManifest(runtime::argOr<runtime::Ref<wren::utils::AssetManifest>>(a, 0, nullptr)));
    });
}
