// The display layer's access to assets by identifier ("library:symbol", or a bare symbol of the
// "default" library): bitmap data, fonts, sounds, byte arrays and text converted from what the
// application layer's registry answers, with bitmap data, fonts and sounds kept in `cache`.
// Listeners of "change" hear when a loaded library reports a change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::text {
class Font;
}
namespace wren::utils {
class AssetLibrary;
}
namespace heron::display {
class BitmapData;
}
namespace heron::events {
class Event;
}
namespace heron::media {
class Sound;
}

namespace heron::utils {

class ByteArrayData;
class IAssetCache;

class Assets : public runtime::Object {
    RUNTIME_CLASS(Assets);

    Assets() = delete;

    using Text = std::optional<std::string>;

    // Cached bitmap data is handed out only while it still has its image; after a dispose the
    // next call makes a new one and replaces the entry.
    [[nodiscard]] static runtime::Ref<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    // A font object even for a missing asset (an empty one, not cached). Fonts are the text
    // layer's heron.text.Font, reached by name; without that class this throws.
    [[nodiscard]] static runtime::Ref<wren::text::Font> getFont(const std::string& id, bool useCache = true);
    // Sounds and music share one cache map.
    [[nodiscard]] static runtime::Ref<media::Sound> getSound(const std::string& id, bool useCache = true);
    // Shares the asset's storage; not cached here.
    [[nodiscard]] static runtime::Ref<ByteArrayData> getBytes(const std::string& id);
    [[nodiscard]] static Text getText(const std::string& id);
    [[nodiscard]] static bool exists(const std::string& id, const Text& type = std::nullopt);
    [[nodiscard]] static bool isLocal(const std::string& id, const Text& type = std::nullopt, bool useCache = true);
    [[nodiscard]] static runtime::Ref<wren::utils::AssetLibrary> getLibrary(const Text& name);

    // The first call also starts forwarding the registry's change notification as "change".
    static void addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture = false,
                                 int32_t priority = 0, bool useWeakReference = false);
    static bool dispatchEvent(events::Event& event);

    [[nodiscard]] static bool isValidBitmapData(const runtime::Ref<display::BitmapData>& bitmapData);
    [[nodiscard]] static bool isValidSound(const runtime::Ref<media::Sound>& sound) { return true; }

    static void WrenAssets_onChange();
    // Installs WrenAssets_onChange on the registry's change list, once.
    static void forwardWrenChanges_();

    static runtime::Ref<IAssetCache> cache;
    static runtime::Ref<events::EventDispatcher> dispatcher;

private:
    [[nodiscard]] static bool cacheUsable(bool useCache);
};

}  // namespace heron::utils
