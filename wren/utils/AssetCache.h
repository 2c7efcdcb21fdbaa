// The registry's memory of decoded images, sounds and fonts, keyed by the full asset identifier
// (library prefix included), so that repeated requests hand out the same object. `Assets` owns
// the one instance; the display layer drops entries from `image` when it lets a bitmap go.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"

namespace wren::utils {

class AssetCache : public runtime::Object {
    RUNTIME_CLASS(AssetCache);

public:
    AssetCache() = default;

    // True when a map of the kind holds the id; a null kind asks all three maps.
    [[nodiscard]] bool exists(const std::string& id, const std::optional<std::string>& type) const;
    // Throws the text of the refusal for a value the kind's map cannot hold.
    void set(const std::string& id, const std::optional<std::string>& type, const runtime::Value& asset);

    // Sounds of both kinds ("SOUND" and "MUSIC").
    std::map<std::string, runtime::Ref<media::AudioBuffer>> audio;
    bool enabled = true;
    std::map<std::string, runtime::Ref<graphics::Image>> image;
    std::map<std::string, runtime::Value> font;
    int32_t version = 461086;
};

}  // namespace wren::utils
