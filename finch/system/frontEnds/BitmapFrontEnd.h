// The graphic cache (FinG::bitmap): graphics by key, unique keys, releasing graphics nobody uses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {
class BitmapData;
}
namespace finch::graphics {
class FinGraphic;
}

namespace finch::system::frontEnds {

class BitmapFrontEnd : public runtime::Object {
    RUNTIME_CLASS(BitmapFrontEnd);

    using Key = std::optional<std::string>;

    BitmapFrontEnd();

    // A graphic passes through (or is copied when unique), a bitmap data or an asset identifier
    // becomes a cached graphic; null when the source cannot be turned into one.
    runtime::Ref<graphics::FinGraphic> add(const runtime::Value& source, bool unique = false, const Key& key = std::nullopt);
    runtime::Ref<graphics::FinGraphic> create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                                              const Key& key = std::nullopt);
    [[nodiscard]] graphics::FinGraphic* get(const std::string& key) const;
    [[nodiscard]] Key findKeyForBitmap(const heron::display::BitmapData* bitmap) const;
    [[nodiscard]] Key generateKey(const Key& systemKey, const Key& userKey, bool unique = false);
    [[nodiscard]] std::string getUniqueKey(const Key& baseKey = std::string("pixels"));
    void remove(const runtime::Ref<graphics::FinGraphic>& graphic);
    void removeIfNoUse(const runtime::Ref<graphics::FinGraphic>& graphic);
    void clearCache();
    void reset();
    void onAssetsReload();
    // The listener the game object hangs on the asset libraries' "change" event: the same one each
    // time, so a second game does not reload every graphic twice.
    [[nodiscard]] const heron::events::EventListener& get_assetsChangeListener() const { return assetsChangeListener_; }
    // -1 without a hardware rendering context, else the GPU's largest texture side.
    [[nodiscard]] int32_t get_maxTextureSize() const;

    std::map<std::string, runtime::Ref<graphics::FinGraphic>> _cache;
    int32_t _lastUniqueKeyIndex = 0;

private:
    // Drops the entry and the display layer's bitmap under the key, but only while the entry is
    // that graphic: a graphic replaced under its key must not take its successor down.
    void releaseKey_(const std::string& key, const graphics::FinGraphic* graphic);

    heron::events::EventListener assetsChangeListener_;
};

}  // namespace finch::system::frontEnds
