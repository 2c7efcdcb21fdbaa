// Base of everything on the display list. Holds the local placement (one matrix built from x, y,
// scale and rotation), appearance settings, the links into the tree and the world state that the
// renderers read. Setters only store and mark the three dirty flags; the stage's per-frame
// `__update` pass (or `__getWorldTransform` between frames) recomputes world state top-down.
// Containers own their children; `parent`, `stage`, `__maskTarget` and `__renderParent` are
// back-links that the owning side clears, and that read null once their object is gone.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "heron/_Vector/ObjectVector.h"
#include "heron/display/BackLink.h"
#include "heron/display/IBitmapDrawable.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/RenderEvent.h"
#include "heron/filters/BitmapFilter.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/geom/Transform.h"
#include "runtime/ClassDecl.h"
#include "runtime/Links.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "wren/graphics/cairo/Cairo.h"
#include "wren/utils/ObjectPool.h"

namespace heron::display {

class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class DisplayObjectRenderer;
class Graphics;
class LoaderInfo;
class Shader;
class Stage;

namespace DisplayObject_ {

// The objects registered for one broadcast type, in registration order. A set: adding and
// removing are constant time. A walk (`forEach`) visits every object listed when it began or
// added while it runs, each once, and none that was removed before its turn: a removal leaves a
// hole until no walk runs, so it never moves another object under the walk's position.
class BroadcastList {
public:
    // False when the object is already listed.
    bool add(DisplayObject* object);
    bool remove(const DisplayObject* object);
    [[nodiscard]] bool contains(const DisplayObject* object) const { return __index.count(object) != 0; }
    [[nodiscard]] size_t size() const { return __index.size(); }
    // The listed objects in order.
    [[nodiscard]] std::vector<DisplayObject*> items() const;

    template <class F>
    void forEach(F&& f) {
        ++walks_;
        struct Done {
            BroadcastList& list;
            ~Done() {
                if (--list.walks_ == 0) list.compact();
            }
        } done{*this};
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            // Held: the callback may drop the object's last owner.
            runtime::Ref<DisplayObject> object(items_[i]);
            f(object.get());
        }
    }

private:
    void compact();

    std::vector<DisplayObject*> items_;  // null where an object was removed during a walk
    std::unordered_map<const DisplayObject*, size_t> __index;
    int32_t walks_ = 0;
};

using BroadcastEvents = std::unordered_map<std::string, BroadcastList>;

// Runs a test that pushes what it finds onto a stack for a caller by name: `stack` is the caller's
// array (null for none), which receives the same objects in the same order as a direct caller's
// vector. Anything else given as the stack is "Invalid Cast".
bool withStackByName(const runtime::Value& stack, const std::function<bool(std::vector<DisplayObject*>*)>& test);

}  // namespace DisplayObject_

class DisplayObject : public events::EventDispatcher, public geom::TransformOwner, public IBitmapDrawable {
    RUNTIME_CLASS(DisplayObject);

    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // ---- events on the display list
    void addEventListener(const std::string& type, const events::EventListener& listener, bool useCapture = false,
                          int32_t priority = 0, bool useWeakReference = false) override;
    bool dispatchEvent(events::Event& event) override;
    void removeEventListener(const std::string& type, const events::EventListener& listener,
                             bool useCapture = false) override;
    bool __dispatchEvent(events::Event& event) override;

    virtual void __cleanup();
    virtual bool __dispatch(events::Event& event);
    virtual void __dispatchChildren(events::Event& event);
    virtual void __enterFrame(int32_t deltaTime);
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    // Null: no cursor request.
    [[nodiscard]] virtual const char* __getCursor();
    virtual void __getFilterBounds(geom::Rectangle& rect, const geom::Matrix& matrix);
    virtual bool __getInteractive(std::vector<DisplayObject*>* stack);
    virtual void __getRenderBounds(geom::Rectangle& rect, const geom::Matrix& matrix);
    virtual geom::Point& __globalToLocal(const geom::Point& global, geom::Point& local);
    virtual bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                           bool interactiveOnly, DisplayObject* hitObject);
    virtual bool __hitTestMask(double x, double y);
    virtual void __setStageReference(Stage* stage);
    void __setTransformDirty() override;
    virtual void __setWorldTransformInvalid();
    void __update(bool transformOnly, bool updateChildren) override;
    virtual void __updateTransforms(const geom::Matrix* overrideTransform);
    [[nodiscard]] virtual double get_height();
    virtual double set_height(double value);
    [[nodiscard]] virtual double get_mouseX();
    [[nodiscard]] virtual double get_mouseY();
    virtual double set_rotation(double value);
    virtual double set_scaleX(double value);
    virtual double set_scaleY(double value);
    virtual runtime::Ref<geom::Transform> set_transform(const runtime::Ref<geom::Transform>& value);
    [[nodiscard]] virtual double get_width();
    virtual double set_width(double value);
    [[nodiscard]] virtual double get_x() { return __transform->tx; }
    virtual double set_x(double value);
    [[nodiscard]] virtual double get_y() { return __transform->ty; }
    virtual double set_y(double value);

    // ---- not virtual
    bool __dispatchWithCapture(events::Event& event);
    void __getLocalBounds(geom::Rectangle& rect);
    [[nodiscard]] runtime::Ref<geom::Rectangle> getBounds(DisplayObject* targetCoordinateSpace);
    geom::Matrix& __getWorldTransform();
    geom::Matrix& __getRenderTransform();
    void __setParentRenderDirty() override;
    void __setRenderDirty();
    // `__renderParent` when set, else `parent`.
    [[nodiscard]] DisplayObject* getRenderParent_() const;
    // Down: the children, the mask and the cache bitmap; up: the parent and the render parent.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    [[nodiscard]] double get_alpha() const { return __alpha; }
    double set_alpha(double value) override;
    [[nodiscard]] bool get_cacheAsBitmap() const { return __filters ? true : __cacheAsBitmap; }
    void set_filters(const std::optional<std::vector<runtime::Ref<filters::BitmapFilter>>>& value);
    [[nodiscard]] LoaderInfo* get_loaderInfo() const;
    [[nodiscard]] DisplayObject* get_mask() const { return __mask.get(); }
    DisplayObject* set_mask(DisplayObject* value);
    [[nodiscard]] const std::optional<std::string>& get_name() const { return __name; }
    const std::optional<std::string>& set_name(const std::optional<std::string>& value);
    [[nodiscard]] double get_rotation() const { return __rotation; }
    [[nodiscard]] double get_scaleX() const { return __scaleX; }
    [[nodiscard]] double get_scaleY() const { return __scaleY; }
    [[nodiscard]] runtime::Ref<geom::Rectangle> get_scrollRect() const;
    const geom::Rectangle* set_scrollRect(const geom::Rectangle* value);
    [[nodiscard]] runtime::Ref<geom::Transform> get_transform();
    [[nodiscard]] bool get_visible() const { return __visible; }
    bool set_visible(bool value);

    // ---- fields
    runtime::Nullable<int32_t> opaqueBackground;
    BackLink<DisplayObjectContainer> parent;
    BackLink<Stage> stage;
    double __alpha = 1;
    runtime::Nullable<int32_t> __blendMode = BLEND_MODE_NORMAL;
    bool __cacheAsBitmap = false;
    runtime::Ref<geom::Matrix> __cacheAsBitmapMatrix;
    runtime::Ref<Bitmap> __cacheBitmap;
    runtime::Nullable<int32_t> __cacheBitmapBackground;
    runtime::Ref<geom::ColorTransform> __cacheBitmapColorTransform;
    // Bitmap data and the renderer, kept by the renderers for cached drawing.
    runtime::Ref<BitmapData> __cacheBitmapData;
    runtime::Ref<BitmapData> __cacheBitmapData2;
    runtime::Ref<BitmapData> __cacheBitmapData3;
    runtime::Ref<geom::Matrix> __cacheBitmapMatrix;
    runtime::Ref<DisplayObjectRenderer> __cacheBitmapRenderer;
    runtime::Ref<wren::graphics::cairo::Cairo> __cairo;
    // Null for everything but containers.
    runtime::Nullable<std::vector<runtime::Ref<DisplayObject>>> __children;
    bool __customRenderClear = false;
    runtime::Ref<events::RenderEvent> __customRenderEvent;
    runtime::Nullable<std::vector<runtime::Ref<filters::BitmapFilter>>> __filters;
    runtime::Ref<Graphics> __graphics;
    bool __isCacheBitmapRender = false;
    bool __isMask = false;
    runtime::Ref<LoaderInfo> __loaderInfo;
    runtime::Ref<DisplayObject> __mask;
    // Back-link: the object this one masks holds it through `__mask` and clears this.
    BackLink<DisplayObject> __maskTarget;
    runtime::Nullable<std::string> __name;
    runtime::Ref<geom::Transform> __objectTransform;
    bool __renderable = false;
    // An ancestor set by the renderers.
    BackLink<DisplayObject> __renderParent;
    runtime::Ref<geom::Matrix> __renderTransform = runtime::make<geom::Matrix>();
    runtime::Ref<geom::Rectangle> __scale9Grid;
    runtime::Ref<geom::Rectangle> __scrollRect;
    runtime::Ref<Shader> __shader;
    runtime::Ref<geom::Point> __tempPoint;
    bool __transformDirty = false;
    bool __visible = true;
    double __worldAlpha = 1;
    bool __worldAlphaChanged = false;
    runtime::Nullable<int32_t> __worldBlendMode = BLEND_MODE_NORMAL;
    runtime::Ref<geom::ColorTransform> __worldColorTransform = runtime::make<geom::ColorTransform>();
    runtime::Ref<Shader> __worldShader;
    runtime::Ref<geom::Rectangle> __worldScale9Grid;
    runtime::Ref<geom::Matrix> __worldTransform = runtime::make<geom::Matrix>();
    bool __worldVisible = true;
    bool __worldTransformInvalid = false;

    // ---- statics
    // The objects listening for each broadcast type ("enterFrame" and the like), which the stage
    // calls every frame. Objects leave it when their last listener goes, or when they die.
    static DisplayObject_::BroadcastEvents& __broadcastEvents();
    // Replaces the registry from a map written by name (type to array of display objects), keeping
    // each object's record of the lists it is on in step; types that are not broadcast are never
    // read and are left out.
    static void setBroadcastEvents_(const runtime::Value& map);
    // The stage that adopts the next display object constructed.
    static runtime::Ref<Stage> __initStage;
    static inline int32_t __instanceCount = 0;
    // Scratch vectors for ancestor chains.
    static runtime::Ref<wren::utils::ObjectPool<_Vector::ObjectVector>> __tempStack;

    static bool isBroadcastType_(const std::string& type);
    static bool isRenderEventType_(const std::string& type);

private:
    // Takes this object off every broadcast list it is on.
    void leaveBroadcastLists_() noexcept;

    // Bit i set: listed under the i-th broadcast type.
    uint8_t broadcastMask_ = 0;
};

}  // namespace heron::display

// Compiled once, in DisplayObject.cpp, not in every file that includes this header.
extern template class wren::utils::ObjectPool<heron::_Vector::ObjectVector>;
