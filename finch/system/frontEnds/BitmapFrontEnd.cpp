#include "finch/system/frontEnds/BitmapFrontEnd.h"

#include <vector>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Stage.h"
#include "heron/utils/Assets.h"
#include "heron/utils/IAssetCache.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"

namespace finch {
runtime::Ref<system::frontEnds::BitmapFrontEnd> FinG::bitmap = runtime::make<system::frontEnds::BitmapFrontEnd>();
}

namespace finch::system::frontEnds {

using graphics::FinGraphic;
using heron::display::BitmapData;
using runtime::Ref;

namespace {

void forgetInBitmapCache(const std::string& key) {
    if (heron::utils::Assets::cache) heron::utils::Assets::cache->removeBitmapData(key);
}

}  // namespace

// As in the game object: GCC's release build takes the weak link's shared count for freed.
#if !defined(__clang__)  // clang has no such warning
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
BitmapFrontEnd::BitmapFrontEnd() {
    const runtime::Weak<BitmapFrontEnd> weak(this);
    assetsChangeListener_ = [weak](heron::events::Event&) {
        if (const Ref<BitmapFrontEnd> alive = weak.lock()) alive->onAssetsReload();
    };
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void BitmapFrontEnd::releaseKey_(const std::string& key, const FinGraphic* graphic) {
    auto it = _cache.find(key);
    if (it == _cache.end() || it->second.get() != graphic) return;
    forgetInBitmapCache(key);
    _cache.erase(it);
}

Ref<FinGraphic> BitmapFrontEnd::add(const runtime::Value& source, bool unique, const Key& key) {
    if (Ref<FinGraphic> graphic = source.as<FinGraphic>()) return FinGraphic::fromGraphic(graphic, unique, key);
    if (Ref<BitmapData> bitmap = source.as<BitmapData>()) return FinGraphic::fromBitmapData(bitmap, unique, key);
    if (source.isString()) return FinGraphic::fromAssetKey(source.asString(), unique, key);
    return nullptr;
}

Ref<FinGraphic> BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique, const Key& key) {
    return FinGraphic::fromRectangle(width, height, color, unique, key);
}

FinGraphic* BitmapFrontEnd::get(const std::string& key) const {
    auto it = _cache.find(key);
    return it == _cache.end() ? nullptr : it->second.get();
}

BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(const BitmapData* bitmap) const {
    for (const auto& [key, graphic] : _cache) {
        if (graphic && graphic->bitmap.get() == bitmap) return key;
    }
    return std::nullopt;
}

BitmapFrontEnd::Key BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey, bool unique) {
    Key key = userKey ? userKey : systemKey;
    if (!unique && key) return key;
    return getUniqueKey(key);
}

std::string BitmapFrontEnd::getUniqueKey(const Key& baseKey) {
    const std::string base = baseKey.value_or("pixels");
    if (!get(base)) return base;
    // Ends: each pass tries another index (2^32 before one comes again), and the cache holds
    // far fewer keys, so a free one comes within as many passes as it holds keys.
    do {
        ++_lastUniqueKeyIndex;
    } while (get(base + std::to_string(_lastUniqueKeyIndex)));
    return base + std::to_string(_lastUniqueKeyIndex);
}

void BitmapFrontEnd::remove(const Ref<FinGraphic>& graphic) {
    if (!graphic) return;
    if (graphic->key) releaseKey_(*graphic->key, graphic.get());
    if (!graphic->isDestroyed()) graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const Ref<FinGraphic>& graphic) {
    if (graphic && graphic->useCount == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    std::vector<Ref<FinGraphic>> released;
    for (auto it = _cache.begin(); it != _cache.end();) {
        const Ref<FinGraphic>& graphic = it->second;
        if (graphic && !graphic->persist && graphic->useCount <= 0) {
            forgetInBitmapCache(it->first);
            released.push_back(graphic);
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& graphic : released) graphic->destroy();
}

void BitmapFrontEnd::reset() {
    std::vector<Ref<FinGraphic>> all;
    for (const auto& [key, graphic] : _cache) {
        forgetInBitmapCache(key);
        if (graphic) all.push_back(graphic);
    }
    _cache.clear();
    for (const auto& graphic : all) {
        if (!graphic->isDestroyed()) graphic->destroy();
    }
}

void BitmapFrontEnd::onAssetsReload() {
    std::vector<Ref<FinGraphic>> all;
    for (const auto& [key, graphic] : _cache) {
        if (graphic && (graphic->assetsClass || graphic->assetsKey)) all.push_back(graphic);
    }
    for (const auto& graphic : all) graphic->onAssetsReload();
}

int32_t BitmapFrontEnd::get_maxTextureSize() const {
    heron::display::Stage* stage = FinG::get_stage();
    wren::ui::Window* window = stage ? stage->window.get() : nullptr;
    if (!window || !window->context || !window->context->gl) return -1;
    auto& gl = *window->context->gl;
    return gl.getInteger(gl.MAX_TEXTURE_SIZE);
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::BitmapFrontEnd, "finch.system.frontEnds.BitmapFrontEnd", runtime::Object) {
    using finch::system::frontEnds::BitmapFrontEnd;
    // Every walk of the cache skips null entries; a written cache is a copy, as a read is.
    c.field("_cache", &BitmapFrontEnd::_cache);
    c.field("_lastUniqueKeyIndex", &BitmapFrontEnd::_lastUniqueKeyIndex);
    c.method("clearCache", &BitmapFrontEnd::clearCache).method("reset", &BitmapFrontEnd::reset);
    c.property("maxTextureSize", &BitmapFrontEnd::get_maxTextureSize, nullptr);
}
