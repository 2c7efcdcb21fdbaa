// A sprite that owns a group of sprites and treats them as one body: it has no graphic of its
// own, updates and draws its members, reports bounds taken from them and pushes every change of
// its position, angle, transparency, colour, blend mode, clip rectangle, cameras, flags, offset,
// origin, scale and scroll factor down to each member (a nested sprite group passes it on
// again). Membership is done on `group`.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/FinSprite.h"
#include "finch/group/FinTypedGroup.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::group {

class FinTypedSpriteGroup : public FinSprite {
    RUNTIME_CLASS(FinTypedSpriteGroup);

    template <class T>
    using Transform = void (FinTypedSpriteGroup::*)(FinSprite&, T);

    explicit FinTypedSpriteGroup(double x = 0, double y = 0, int32_t maxSize = 0);
    ~FinTypedSpriteGroup() override;

    // The members get `function(member, value)`, every sprite slot, living or not; nothing while
    // `_skipTransformChildren` is set or after destruction.
    template <class T>
    void transformChildren(Transform<T> function, T value) {
        if (_skipTransformChildren || !group || !group->members) return;
        for (size_t i = 0; group->members && i < group->members->size(); ++i) {
            if (auto* sprite = dynamic_cast<FinSprite*>((*group->members)[i].get())) {
                runtime::Ref<FinSprite> hold(sprite);
                (this->*function)(*sprite, value);
            }
        }
    }
    // Each function with its value, in order, on every existing member; nothing when a value is
    // missing.
    void multiTransformChildren(const std::vector<Transform<double>>& functions, const std::vector<double>& values);

    void initGroup(int32_t maxSize);
    FinTypedGroup* set_group(const runtime::Ref<FinTypedGroup>& value);
    // Down: the members' group, which every pass over the sprite group walks.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    [[nodiscard]] double findMinX();
    [[nodiscard]] double findMaxX();
    [[nodiscard]] double findMinY();
    [[nodiscard]] double findMaxY();
    [[nodiscard]] double findMinXHelper();
    [[nodiscard]] double findMaxXHelper();
    [[nodiscard]] double findMinYHelper();
    [[nodiscard]] double findMaxYHelper();

    // ---- overrides
    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_exists(bool value) override;
    bool set_alive(bool value) override;
    runtime::Ref<CameraList> set_cameras(const runtime::Ref<CameraList>& value) override;
    void initVars() override;
    bool overlapsPoint(math::FinPoint& point, bool inScreenSpace = false, FinCamera* camera = nullptr) override;
    void reset(double x, double y) override;
    void setPosition(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_width(double value) override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() override;
    [[nodiscard]] double get_height() override;
    bool set_solid(bool value) override;
    double set_angle(double value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;
    FinSprite* loadGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                           int32_t frameHeight = 0, bool unique = false, const Key& key = std::nullopt) override;
    FinSprite* loadRotatedGraphic(const runtime::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                  bool smooth = false, bool padded = false, const Key& key = std::nullopt) override;
    FinSprite* makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                           const Key& key = std::nullopt) override;
    void resetHelpers() override {}
    void updateColorTransform() override {}
    bool pixelsOverlapPoint(math::FinPoint& point, int32_t mask = 0xFF, FinCamera* camera = nullptr) override;
    void calcFrame(bool alsoInTileMode = false) override {}
    bool isOnScreen(FinCamera* camera = nullptr) override;
    [[nodiscard]] heron::display::BitmapData* get_pixels() override { return nullptr; }
    heron::display::BitmapData* set_pixels(const runtime::Ref<heron::display::BitmapData>& pixels) override {
        return pixels.get();
    }
    graphics::frames::FinFrame* set_frame(const runtime::Ref<graphics::frames::FinFrame>& value) override {
        return value.get();
    }
    double set_alpha(double value) override;
    uint32_t set_color(uint32_t value) override;
    std::optional<int32_t> set_blend(std::optional<int32_t> value) override;
    math::FinRect* set_clipRect(const runtime::Ref<math::FinRect>& rect) override;
    graphics::frames::FinFramesCollection* set_frames(const runtime::Ref<graphics::frames::FinFramesCollection>& collection) override {
        return collection.get();
    }

    // ---- what is passed to each member
    void xTransform(FinSprite& sprite, double dx);
    void yTransform(FinSprite& sprite, double dy);
    void angleTransform(FinSprite& sprite, double d);
    void alphaTransform(FinSprite& sprite, double factor);
    void directAlphaTransform(FinSprite& sprite, double alpha);
    void gColorTransform(FinSprite& sprite, uint32_t color);
    void blendTransform(FinSprite& sprite, std::optional<int32_t> blend);
    void activeTransform(FinSprite& sprite, bool value);
    void aliveTransform(FinSprite& sprite, bool value);
    void existsTransform(FinSprite& sprite, bool value);
    void visibleTransform(FinSprite& sprite, bool value);
    void solidTransform(FinSprite& sprite, bool value);
    void movesTransform(FinSprite& sprite, bool value);
    void immovableTransform(FinSprite& sprite, bool value);
    void camerasTransform(FinSprite& sprite, runtime::Ref<CameraList> cameras);
    // The rectangle moved from the group's coordinates into the member's.
    void clipRectTransform(FinSprite& sprite, runtime::Ref<math::FinRect> rect);
    void offsetTransform(FinSprite& sprite, math::FinPoint* offset);
    // Always from the group's own origin, whatever point is passed.
    void originTransform(FinSprite& sprite, math::FinPoint* origin);
    void scaleTransform(FinSprite& sprite, math::FinPoint* scale);
    void scrollFactorTransform(FinSprite& sprite, math::FinPoint* scrollFactor);

    void offsetCallback(math::FinPoint* point);
    void originCallback(math::FinPoint* point);
    void scaleCallback(math::FinPoint* point);
    void scrollFactorCallback(math::FinPoint* point);

    runtime::Ref<FinTypedGroup> group;
    bool directAlpha = false;
    bool _skipTransformChildren = false;
};

}  // namespace finch::group
