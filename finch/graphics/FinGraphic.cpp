#include "finch/graphics/FinGraphic.h"

#include "finch/FinG.h"
#include "finch/graphics/frames/FinFramesCollection.h"
#include "finch/graphics/frames/FinImageFrame.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/system/frontEnds/AssetFrontEnd.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::graphics {

using heron::display::BitmapData;
using runtime::Ref;

namespace {

const wren::utils::PosInfos kGraphicPos("finch.graphics.FinGraphic", "");

// Through the asset front end, so a game that serves its assets elsewhere serves graphics too; it
// reports a missing image itself. An image that cannot be decoded gives null as well.
Ref<BitmapData> loadGraphicImage(const std::string& id) {
    try {
        return FinG::assets->getAsset(id, std::string("image"), false).as<BitmapData>();
    } catch (const runtime::Exception&) {
        return nullptr;
    }
}

}  // namespace

FinGraphic::FinGraphic(Key key_, Ref<BitmapData> bitmap_, std::optional<bool> persist_) : key(std::move(key_)) {
    persist = persist_.value_or(defaultPersist);
    set_bitmap(bitmap_);
    shader = runtime::make<tile::FinGraphicsShader>();
}

FinGraphic::~FinGraphic() = default;

Ref<FinGraphic> FinGraphic::createGraphic(Ref<BitmapData> bitmap_, const Key& key_, bool unique_, bool cache) {
    if (unique_) bitmap_ = bitmap_->clone();
    if (!cache) return runtime::make<FinGraphic>(std::nullopt, bitmap_);
    auto graphic = runtime::make<FinGraphic>(key_, bitmap_);
    graphic->unique = unique_;
    // Cached graphics are destroyed at exit, while what they release through is still there.
    FinG::takeDownAtExit_();
    FinG::bitmap->_cache[graphic->key.value_or("null")] = graphic;
    return graphic;
}

Ref<FinGraphic> FinGraphic::fromAssetKey(const std::string& source, bool unique_, const Key& key_, bool cache) {
    if (!cache) {
        Ref<BitmapData> pixels = loadGraphicImage(source);
        return pixels ? createGraphic(pixels, key_, unique_, false) : nullptr;
    }
    const Key k = FinG::bitmap->generateKey(source, key_, unique_);
    if (FinGraphic* cached = FinG::bitmap->get(*k)) return Ref<FinGraphic>(cached);
    Ref<BitmapData> pixels = loadGraphicImage(source);
    if (!pixels) return nullptr;
    Ref<FinGraphic> graphic = createGraphic(pixels, k, unique_);
    graphic->assetsKey = source;
    return graphic;
}

Ref<FinGraphic> FinGraphic::fromBitmapData(const Ref<BitmapData>& source, bool unique_, const Key& key_, bool cache) {
    if (!cache) return createGraphic(source, key_, unique_, false);
    const Key found = FinG::bitmap->findKeyForBitmap(source.get());
    Key foundAssetsKey;
    const runtime::ClassInfo* foundAssetsClass = nullptr;
    if (found) {
        if (FinGraphic* g = FinG::bitmap->get(*found)) {
            foundAssetsKey = g->assetsKey;
            foundAssetsClass = g->assetsClass;
        }
    }
    const Key k = FinG::bitmap->generateKey(found, key_, unique_);
    if (FinGraphic* cached = FinG::bitmap->get(*k)) return Ref<FinGraphic>(cached);
    Ref<FinGraphic> graphic = createGraphic(source, k, unique_);
    graphic->assetsKey = foundAssetsKey;
    graphic->assetsClass = foundAssetsClass;
    return graphic;
}

Ref<FinGraphic> FinGraphic::fromGraphic(const Ref<FinGraphic>& source, bool unique_, const Key& key_) {
    if (!unique_) return source;
    const Key k = FinG::bitmap->generateKey(source->key, key_, true);
    Ref<FinGraphic> graphic = createGraphic(source->bitmap, k, true);
    graphic->unique = true;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    FinG::bitmap->_cache[*graphic->key] = graphic;
    return graphic;
}

Ref<FinGraphic> FinGraphic::fromRectangle(int32_t width_, int32_t height_, uint32_t color, bool unique_, const Key& key_) {
    const std::string systemKey = std::to_string(width_) + "x" + std::to_string(height_) + ":" +
                                  std::to_string(static_cast<int32_t>(color));
    const Key k = FinG::bitmap->generateKey(systemKey, key_, unique_);
    if (FinGraphic* cached = FinG::bitmap->get(*k)) return Ref<FinGraphic>(cached);
    return createGraphic(runtime::make<BitmapData>(width_, height_, true, color), k);
}

BitmapData* FinGraphic::set_bitmap(const Ref<BitmapData>& value) {
    if (!value) return nullptr;
    bitmap = value;
    width = value->width;
    height = value->height;
    const int32_t m = FinG::bitmap->get_maxTextureSize();
    if (m > 0 && (width > m || height > m)) {
        FinG::warnOnce_("Graphic dimensions (" + std::to_string(width) + "x" + std::to_string(height) +
                            ") exceed the maximum allowed size (" + std::to_string(m) + "x" + std::to_string(m) +
                            "), which may cause rendering issues.",
                        kGraphicPos);
    }
    return value.get();
}

frames::FinImageFrame* FinGraphic::get_imageFrame() {
    if (!imageFrame) imageFrame = frames::FinImageFrame::fromGraphic(FinG::bitmap->add(runtime::Value(this)));
    return imageFrame.get();
}

void FinGraphic::checkUseCount() {
    if (useCount <= 0 && destroyOnNoUse && !persist) FinG::bitmap->remove(Ref<FinGraphic>(this));
}

Ref<BitmapData> FinGraphic::getBitmapFromSystem() {
    Ref<BitmapData> pixels;
    if (assetsClass) {
        pixels = runtime::Ref<BitmapData>(dynamic_cast<BitmapData*>(assetsClass->createEmpty().get()));
    } else if (assetsKey) {
        pixels = loadGraphicImage(*assetsKey);
    } else {
        return nullptr;
    }
    if (pixels && unique) return pixels->clone();
    return pixels;
}

void FinGraphic::refresh() {
    if (Ref<BitmapData> pixels = getBitmapFromSystem()) set_bitmap(pixels);
}

void FinGraphic::onAssetsReload() {
    if (assetsClass || assetsKey) refresh();
}

FinGraphic::CollectionList& FinGraphic::getFramesCollections(const frames::FinFrameCollectionType& type) {
    if (!shader || !frameCollections) {
        FinG::warnOnce_("Invalid call to getFramesCollections on a destroyed graphic", kGraphicPos);
        static CollectionList scratch;
        scratch.clear();
        return scratch;
    }
    for (auto& [t, list] : *frameCollections) {
        if (t == type || (t && type && t->equals(*type))) return list;
    }
    frameCollections->emplace_back(type, CollectionList{});
    return frameCollections->back().second;
}

void FinGraphic::addFrameCollection(frames::FinFramesCollection* collection) {
    if (!collection->type) return;
    CollectionList& list = getFramesCollections(collection->type);
    for (const auto& c : list) {
        if (c.get() == collection) {
            FinG::warnOnce_("Attempting to add already added collection", kGraphicPos);
            return;
        }
    }
    list.emplace_back(collection);
}

void FinGraphic::destroy() {
    set_bitmap(util::FinDestroyUtil::dispose(bitmap));
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass = nullptr;
    Ref<frames::FinImageFrame> frame(get_imageFrame());
    imageFrame = util::FinDestroyUtil::destroy(frame);
    if (frameCollections) {
        for (const auto& type : *frameCollectionTypes) {
            util::FinDestroyUtil::destroyArray(&getFramesCollections(type));
        }
        frameCollections.reset();
        frameCollectionTypes.reset();
    }
}

}  // namespace finch::graphics

RUNTIME_REGISTER_CLASS(finch::graphics::FinGraphic, "finch.graphics.FinGraphic", runtime::Object) {
    using finch::graphics::FinGraphic;
    c.field("bitmap", &FinGraphic::bitmap).field("width", &FinGraphic::width).field("height", &FinGraphic::height);
    c.field("persist", &FinGraphic::persist).field("destroyOnNoUse", &FinGraphic::destroyOnNoUse);
    c.field("shader", &FinGraphic::shader).field("useCount", &FinGraphic::useCount);
    c.field("unique", &FinGraphic::unique);
    // No factory takes a class: a caller by name is the only one who sets where a reload draws from.
    c.field("assetsClass", &FinGraphic::assetsClass);
    c.method("incrementUseCount", &FinGraphic::incrementUseCount).method("decrementUseCount", &FinGraphic::decrementUseCount);
    c.method("checkUseCount", &FinGraphic::checkUseCount).method("refresh", &FinGraphic::refresh);
    c.method("onAssetsReload", &FinGraphic::onAssetsReload).method("destroy", &FinGraphic::destroy);
    c.staticField("defaultPersist", &FinGraphic::defaultPersist);
}
