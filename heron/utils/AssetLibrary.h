// A display-layer asset library: an application-layer library that forwards every asset
// operation to another one (its proxy) when it has one. Reached by name, for instance from a
// manifest whose library type names it; it converts nothing (heron::utils::Assets does).
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/utils/AssetBundle.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/AssetManifest.h"

namespace heron::utils {

class AssetLibrary : public wren::utils::AssetLibrary {
    RUNTIME_CLASS(AssetLibrary);

    AssetLibrary() = default;

    // The library the bundle or manifest makes, wrapped unless it already is a display-layer one.
    [[nodiscard]] static runtime::Ref<AssetLibrary> fromBundle(const runtime::Ref<wren::utils::AssetBundle>& bundle);
    [[nodiscard]] static runtime::Ref<AssetLibrary> fromManifest(const runtime::Ref<wren::utils::AssetManifest>& manifest);

    [[nodiscard]] bool bind(const std::string&) { return false; }

    [[nodiscard]] bool exists(const std::string& id, const Text& type) override;
    [[nodiscard]] runtime::Value getAsset(const std::string& id, const Text& type) override;
    [[nodiscard]] runtime::Ref<wren::media::AudioBuffer> getAudioBuffer(const std::string& id) override;
    [[nodiscard]] runtime::Ref<wren::utils::Bytes> getBytes(const std::string& id) override;
    [[nodiscard]] runtime::Ref<wren::text::Font> getFont(const std::string& id) override;
    [[nodiscard]] runtime::Ref<wren::graphics::Image> getImage(const std::string& id) override;
    [[nodiscard]] Text getPath(const std::string& id) override;
    [[nodiscard]] Text getText(const std::string& id) override;
    [[nodiscard]] bool isLocal(const std::string& id, const Text& type) override;
    runtime::Ref<wren::app::Future> load() override;
    runtime::Ref<wren::app::Future> loadAudioBuffer(const std::string& id) override;
    runtime::Ref<wren::app::Future> loadBytes(const std::string& id) override;
    runtime::Ref<wren::app::Future> loadFont(const std::string& id) override;
    runtime::Ref<wren::app::Future> loadImage(const std::string& id) override;
    runtime::Ref<wren::app::Future> loadText(const std::string& id) override;

    runtime::Ref<wren::utils::AssetLibrary> __proxy;

private:
    [[nodiscard]] static runtime::Ref<AssetLibrary> wrap(const runtime::Ref<wren::utils::AssetLibrary>& library);
};

}  // namespace heron::utils
