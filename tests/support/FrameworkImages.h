// The framework's embedded pictures reachable by their asset ids ("finch/images/ui/button.png"),
// as the game's manifest binds them at start-up, for test programs that do not link the start-up
// glue: a "default" asset library holding the images decoded from the executable's resources.
// The library that was registered before comes back when the object goes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/Ref.h"
#include "wren/graphics/Image.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Resource.h"

namespace testsupport {

class FrameworkImages {
public:
    // Pairs of asset id and embedded resource name.
    explicit FrameworkImages(const std::vector<std::pair<std::string, std::string>>& images = {
                                 {"finch/images/ui/button.png", "__ASSET__:image___ASSET__finch_images_ui_button_png"}}) {
        auto& libraries = wren::utils::Assets::libraries;
        if (auto it = libraries.find("default"); it != libraries.end()) saved_ = it->second;
        auto library = runtime::make<wren::utils::AssetLibrary>();
        for (const auto& [id, resource] : images) {
            auto image = runtime::make<wren::graphics::Image>();
            image->__fromBytes(wren::utils::Resource::getBytes(resource));
            library->cachedImages[id] = image;
            library->types[id] = std::string("IMAGE");
        }
        libraries["default"] = library;
    }
    ~FrameworkImages() {
        if (saved_) wren::utils::Assets::libraries["default"] = saved_;
        else wren::utils::Assets::libraries.erase("default");
    }
    FrameworkImages(const FrameworkImages&) = delete;
    FrameworkImages& operator=(const FrameworkImages&) = delete;

private:
    runtime::Ref<wren::utils::AssetLibrary> saved_;
};

}  // namespace testsupport
