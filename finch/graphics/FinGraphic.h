// One bitmap as the framework uses it: the unit of caching (under a key in FinG::bitmap), of
// sharing (sprites count their use; the last one releases it), of reloading (it remembers the
// asset it came from) and of frame bookkeeping (the collections cut from it are listed by kind).
// A graphic whose `shader` is null has been destroyed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "finch/graphics/frames/FinFrameCollectionType.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Limits.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class BitmapData;
}
namespace runtime {
class ClassInfo;
}

namespace finch::graphics {

namespace frames {
class FinImageFrame;
}  // namespace frames
namespace tile {
class FinGraphicsShader;
}

class FinGraphic : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinGraphic);

    using Key = std::optional<std::string>;
    using CollectionList = std::vector<runtime::Ref<frames::FinFramesCollection>>;

    FinGraphic(Key key, runtime::Ref<heron::display::BitmapData> bitmap, std::optional<bool> persist = std::nullopt);
    ~FinGraphic() override;

    [[nodiscard]] static runtime::Ref<FinGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                               const Key& key = std::nullopt, bool cache = true);
    [[nodiscard]] static runtime::Ref<FinGraphic> fromBitmapData(const runtime::Ref<heron::display::BitmapData>& source,
                                                                 bool unique = false, const Key& key = std::nullopt,
                                                                 bool cache = true);
    [[nodiscard]] static runtime::Ref<FinGraphic> fromGraphic(const runtime::Ref<FinGraphic>& source, bool unique = false,
                                                              const Key& key = std::nullopt);
    [[nodiscard]] static runtime::Ref<FinGraphic> fromRectangle(int32_t width, int32_t height, uint32_t color,
                                                                bool unique = false, const Key& key = std::nullopt);
    [[nodiscard]] static runtime::Ref<FinGraphic> createGraphic(runtime::Ref<heron::display::BitmapData> bitmap,
                                                                const Key& key, bool unique = false, bool cache = true);

    heron::display::BitmapData* set_bitmap(const runtime::Ref<heron::display::BitmapData>& value);
    frames::FinImageFrame* get_imageFrame();
    void incrementUseCount() { ++useCount; }
    void decrementUseCount() {
        --useCount;
        checkUseCount();
    }
    void checkUseCount();
    [[nodiscard]] runtime::Ref<heron::display::BitmapData> getBitmapFromSystem();
    void refresh();
    void onAssetsReload();
    // For a destroyed graphic: a warning and a fresh empty list that is not kept.
    CollectionList& getFramesCollections(const frames::FinFrameCollectionType& type);
    void addFrameCollection(frames::FinFramesCollection* collection);
    void destroy() override;

    [[nodiscard]] bool isDestroyed() const { return !shader; }

    Key key;
    runtime::Ref<heron::display::BitmapData> bitmap;
    int32_t width = 0;
    int32_t height = 0;
    Key assetsKey;
    const runtime::ClassInfo* assetsClass = nullptr;
    bool persist = false;
    bool destroyOnNoUse = true;
    runtime::Ref<tile::FinGraphicsShader> shader;
    int32_t useCount = 0;
    runtime::Ref<frames::FinImageFrame> imageFrame;
    // Keyed by kind with structural equality (USER values compare their arguments); null once
    // destroyed.
    std::optional<std::vector<std::pair<frames::FinFrameCollectionType, CollectionList>>> frameCollections{std::in_place};
    std::optional<std::vector<frames::FinFrameCollectionType>> frameCollectionTypes{std::in_place};
    bool unique = false;

    static inline bool defaultPersist = false;
};

}  // namespace finch::graphics
