#include "heron/display/DisplayObject.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "heron/Lib.h"
#include "heron/display/Bitmap.h"
#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Graphics.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Shader.h"
#include "heron/display/Stage.h"
#include "heron/errors/ErrorMessages.h"
#include "heron/errors/TypeError.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace heron::display {

using geom::ColorTransform;
using geom::Matrix;
using geom::Point;
using geom::Rectangle;
using runtime::Ref;

namespace {
namespace display_object_detail {

// (x, y) mapped through the inverse of m; a singular m maps everything to (-tx, -ty).
void inverseMap(const Matrix& m, double x, double y, double& outX, double& outY) {
    const double norm = m.a * m.d - m.b * m.c;
    if (norm == 0) {
        outX = -m.tx;
        outY = -m.ty;
        return;
    }
    const double inv = 1.0 / norm;
    outX = (m.c * (m.ty - y) + m.d * (x - m.tx)) * inv;
    outY = (m.a * (y - m.ty) + m.b * (m.tx - x)) * inv;
}

// Brings the chain from the topmost ancestor below `stop` down to `current` up to date.
void updateChain(DisplayObject* current, const DisplayObject* stop) {
    if (!current || current == stop) return;
    updateChain(current->parent, stop);
    current->__update(true, false);
}

}  // namespace display_object_detail
}  // namespace

namespace dobj = display_object_detail;

// ---- construction ------------------------------------------------------------------------------

Ref<Stage> DisplayObject::__initStage;

DisplayObject::DisplayObject() : events::EventDispatcher(nullptr) {
    __drawableType = DrawableType::DISPLAY_OBJECT;
    ++__instanceCount;
    __name = "instance" + std::to_string(__instanceCount);
    if (__initStage) {
        Ref<Stage> adopter = std::move(__initStage);
        __initStage = nullptr;
        stage = adopter.get();
        adopter->addChild(this);
    }
}

DisplayObject::~DisplayObject() {
    // A container's list holds its children, so an object dies in one only when its constructor
    // threw after it joined (a document class joins the stage from its first base, before the
    // game's constructor runs): the list lets go of it without counting it, as its memory goes now.
    if (DisplayObjectContainer* holder = parent) holder->forgetChildThatFailedToConstruct_(this);
    if (broadcastMask_) leaveBroadcastLists_();
    // Links to this object read null while it is destroyed: a mask whose target reads null has
    // no living target, this one or another.
    if (__mask && !__mask->__maskTarget) {
        __mask->__isMask = false;
        __mask->__maskTarget = nullptr;
    }
    if (__graphics && __graphics->__owner == this) __graphics->__owner = nullptr;
    if (__objectTransform && __objectTransform->__displayObject == this) __objectTransform->__displayObject = nullptr;
    if (__loaderInfo && __loaderInfo->content == this) __loaderInfo->content = nullptr;
}

void DisplayObject::__cleanup() {
    __cairo = nullptr;
    if (__graphics) __graphics->__cleanup();
    if (__cacheBitmap) {
        __cacheBitmap->__cleanup();
        __cacheBitmap = nullptr;
    }
    if (__cacheBitmapData) __cacheBitmapData->dispose();
    __cacheBitmapData = nullptr;
}

void DisplayObject::__setStageReference(Stage* value) { stage = value; }

DisplayObject* DisplayObject::getRenderParent_() const {
    if (DisplayObject* renderParent = __renderParent) return renderParent;
    return parent;
}

void DisplayObject::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    EventDispatcher::followedLinks_(way, links);
    if (way == runtime::LinkWay::Up) {
        links.add(parent);
        links.add(__renderParent);
        return;
    }
    if (__children) links.addAll(*__children);
    links.add(__mask);
    links.add(__cacheBitmap);
}

// ---- placement and invalidation ----------------------------------------------------------------

double DisplayObject::set_x(double value) {
    if (value != __transform->tx) __setTransformDirty();
    __transform->tx = value;
    return value;
}

double DisplayObject::set_y(double value) {
    if (value != __transform->ty) __setTransformDirty();
    __transform->ty = value;
    return value;
}

double DisplayObject::set_scaleX(double value) {
    if (value == __scaleX) return value;
    __scaleX = value;
    Matrix& m = *__transform;
    if (m.b == 0) {
        if (value != m.a) __setTransformDirty();
        m.a = value;
    } else {
        const double a = value * __rotationCosine;
        const double b = value * __rotationSine;
        if (m.a != a || m.b != b) __setTransformDirty();
        m.a = a;
        m.b = b;
    }
    return value;
}

double DisplayObject::set_scaleY(double value) {
    if (value == __scaleY) return value;
    __scaleY = value;
    Matrix& m = *__transform;
    if (m.c == 0) {
        if (value != m.d) __setTransformDirty();
        m.d = value;
    } else {
        const double c = -(value * __rotationSine);
        const double d = value * __rotationCosine;
        if (m.d != d || m.c != c) __setTransformDirty();
        m.c = c;
        m.d = d;
    }
    return value;
}

double DisplayObject::set_rotation(double value) {
    if (value == __rotation) return value;
    double r = std::fmod(value, 360.0);
    if (r > 180) {
        r -= 360;
    } else if (r < -180) {
        r += 360;
    }
    __rotation = r;
    const double radians = r * (std::numbers::pi / 180);
    __rotationSine = std::sin(radians);
    __rotationCosine = std::cos(radians);
    Matrix& m = *__transform;
    m.a = __rotationCosine * __scaleX;
    m.b = __rotationSine * __scaleX;
    m.c = -(__rotationSine * __scaleY);
    m.d = __rotationCosine * __scaleY;
    __setTransformDirty();
    return r;
}

void DisplayObject::__setTransformDirty() {
    if (__transformDirty) return;
    __transformDirty = true;
    __setWorldTransformInvalid();
    DisplayObject* rp = getRenderParent_();
    if (rp && !rp->__renderDirty) {
        rp->__renderDirty = true;
        rp->__setParentRenderDirty();
    }
}

void DisplayObject::__setWorldTransformInvalid() { __worldTransformInvalid = true; }

void DisplayObject::__setParentRenderDirty() {
    DisplayObject* current = getRenderParent_();
    while (current && !current->__renderDirty) {
        current->__renderDirty = true;
        current = current->getRenderParent_();
    }
}

void DisplayObject::__setRenderDirty() {
    if (__renderDirty) return;
    __renderDirty = true;
    __setParentRenderDirty();
}

void DisplayObject::__update(bool transformOnly, bool updateChildren) {
    DisplayObject* rp = getRenderParent_();
    if (__isMask && !rp) rp = __maskTarget;
    __renderable = __visible && __scaleX != 0 && __scaleY != 0 && !__isMask && (!rp || !rp->__isMask);
    __updateTransforms(nullptr);
    __transformDirty = false;
    __worldTransformInvalid = false;

    if (!transformOnly) {
        ColorTransform& world = *__worldColorTransform;
        if (rp) {
            const double w = rp->__worldAlpha * __alpha;
            __worldAlphaChanged = w != __worldAlpha;
            __worldAlpha = w;
            if (__objectTransform) {
                world.__copyFrom(*__objectTransform->__colorTransform);
                world.__combine(*rp->__worldColorTransform);
            } else {
                world.__copyFrom(*rp->__worldColorTransform);
            }
            __worldBlendMode = (!__blendMode || *__blendMode == BLEND_MODE_NORMAL) ? rp->__worldBlendMode : __blendMode;
            __worldShader = __shader ? __shader : rp->__shader;
            __worldScale9Grid = __scale9Grid ? __scale9Grid : rp->__scale9Grid;
        } else {
            __worldAlpha = __alpha;
            __worldAlphaChanged = false;
            if (__objectTransform) {
                world.__copyFrom(*__objectTransform->__colorTransform);
            } else {
                world.__identity();
            }
            __worldBlendMode = __blendMode;
            __worldShader = __shader;
            __worldScale9Grid = __scale9Grid;
        }
    }
    if (updateChildren && __mask) __mask->__update(transformOnly, true);
}

void DisplayObject::__updateTransforms(const Matrix* overrideTransform) {
    const Matrix& local = overrideTransform ? *overrideTransform : *__transform;
    if (!__worldTransform) __worldTransform = runtime::make<Matrix>();
    if (!__renderTransform) __renderTransform = runtime::make<Matrix>();
    DisplayObject* rp = getRenderParent_();
    Matrix& world = *__worldTransform;
    Matrix& render = *__renderTransform;

    auto multiply = [&local](Matrix& out, const Matrix& p) {
        out.setTo(local.a * p.a + local.b * p.c, local.a * p.b + local.b * p.d, local.c * p.a + local.d * p.c,
                  local.c * p.b + local.d * p.d, local.tx * p.a + local.ty * p.c + p.tx,
                  local.tx * p.b + local.ty * p.d + p.ty);
    };
    if (!overrideTransform && parent) {
        multiply(world, *parent->__worldTransform);
    } else {
        world.copyFrom(local);
    }
    if (!overrideTransform && rp) {
        multiply(render, *rp->__renderTransform);
    } else {
        render.copyFrom(local);
    }
    if (__scrollRect) {
        const double sx = -__scrollRect->x;
        const double sy = -__scrollRect->y;
        render.tx += render.a * sx + render.c * sy;
        render.ty += render.b * sx + render.d * sy;
    }
}

Matrix& DisplayObject::__getWorldTransform() {
    if (__transformDirty || __worldTransformInvalid) {
        if (!parent) {
            __update(true, false);
        } else {
            dobj::updateChain(this, stage);
        }
    }
    return *__worldTransform;
}

Matrix& DisplayObject::__getRenderTransform() {
    __getWorldTransform();
    return *__renderTransform;
}

// ---- bounds, size, hit testing, coordinates ----------------------------------------------------

namespace DisplayObject_ {

bool withStackByName(const runtime::Value& stack, const std::function<bool(std::vector<DisplayObject*>*)>& test) {
    if (stack.isNull()) return test(nullptr);
    runtime::Array* array = stack.asArray();
    if (!array) throw runtime::Exception("Invalid Cast");
    std::vector<runtime::Value>& items = array->edit();
    // The tests only append to the stack and insert behind what was there when they began, so
    // running on an empty vector and appending gives the caller's array the same order.
    std::vector<DisplayObject*> found;
    const bool result = test(&found);
    for (DisplayObject* object : found) items.emplace_back(object);
    return result;
}

}  // namespace DisplayObject_

void DisplayObject::__getBounds(Rectangle& rect, const Matrix& matrix) {
    if (__graphics) __graphics->__getBounds(rect, matrix);
}

void DisplayObject::__getLocalBounds(Rectangle& rect) {
    __getBounds(rect, *__transform);
    rect.x -= __transform->tx;
    rect.y -= __transform->ty;
}

void DisplayObject::__getRenderBounds(Rectangle& rect, const Matrix& matrix) {
    if (!__scrollRect) {
        __getBounds(rect, matrix);
        return;
    }
    Ref<Rectangle> r = Rectangle::__pool->get();
    r->copyFrom(*__scrollRect);
    r->__transform(*r, matrix);
    rect.__expand(r->x, r->y, r->width, r->height);
    Rectangle::__pool->release(r);
}

void DisplayObject::__getFilterBounds(Rectangle& rect, const Matrix& matrix) {
    __getRenderBounds(rect, matrix);
    if (!__filters) return;
    Ref<Rectangle> e = Rectangle::__pool->get();
    for (const auto& f : *__filters) {
        if (!f) continue;
        e->__expand(-f->__leftExtension, -f->__topExtension, f->__leftExtension + f->__rightExtension,
                    f->__topExtension + f->__bottomExtension);
    }
    rect.width += e->width;
    rect.height += e->height;
    rect.x += e->x;
    rect.y += e->y;
    Rectangle::__pool->release(e);
}

Ref<Rectangle> DisplayObject::getBounds(DisplayObject* target) {
    Ref<Matrix> m = Matrix::__pool->get();
    if (target && target != this) {
        m->copyFrom(__getWorldTransform());
        Ref<Matrix> t = Matrix::__pool->get();
        t->copyFrom(target->__getWorldTransform());
        t->invert();
        m->concat(*t);
        Matrix::__pool->release(t);
    } else {
        m->identity();
    }
    auto bounds = runtime::make<Rectangle>();
    __getBounds(*bounds, *m);
    Matrix::__pool->release(m);
    return bounds;
}

double DisplayObject::get_width() {
    Ref<Rectangle> r = Rectangle::__pool->get();
    __getLocalBounds(*r);
    const double w = r->width;
    Rectangle::__pool->release(r);
    return w;
}

double DisplayObject::get_height() {
    Ref<Rectangle> r = Rectangle::__pool->get();
    __getLocalBounds(*r);
    const double h = r->height;
    Rectangle::__pool->release(r);
    return h;
}

double DisplayObject::set_width(double value) {
    Ref<Rectangle> r = Rectangle::__pool->get();
    Ref<Matrix> m = Matrix::__pool->get();
    m->identity();
    __getBounds(*r, *m);
    set_scaleX(value != r->width ? value / r->width : 1);
    Rectangle::__pool->release(r);
    Matrix::__pool->release(m);
    return value;
}

double DisplayObject::set_height(double value) {
    Ref<Rectangle> r = Rectangle::__pool->get();
    Ref<Matrix> m = Matrix::__pool->get();
    m->identity();
    __getBounds(*r, *m);
    set_scaleY(value != r->height ? value / r->height : 1);
    Rectangle::__pool->release(r);
    Matrix::__pool->release(m);
    return value;
}

namespace {
namespace display_object_detail {
// The pointer in stage coordinates: this object's stage, else the root clip's; (0, 0) off stage.
void pointerPosition(const DisplayObject& object, double& x, double& y) {
    const Stage* s = object.stage;
    if (!s) s = heron::Lib::get_current()->stage;
    x = s ? s->__mouseX : 0;
    y = s ? s->__mouseY : 0;
}
}  // namespace display_object_detail
}  // namespace

double DisplayObject::get_mouseX() {
    double mx = 0;
    double my = 0;
    dobj::pointerPosition(*this, mx, my);
    double lx = 0;
    double ly = 0;
    dobj::inverseMap(__getRenderTransform(), mx, my, lx, ly);
    return lx;
}

double DisplayObject::get_mouseY() {
    double mx = 0;
    double my = 0;
    dobj::pointerPosition(*this, mx, my);
    double lx = 0;
    double ly = 0;
    dobj::inverseMap(__getRenderTransform(), mx, my, lx, ly);
    return ly;
}

Point& DisplayObject::__globalToLocal(const Point& global, Point& local) {
    double lx = 0;
    double ly = 0;
    dobj::inverseMap(__getRenderTransform(), global.x, global.y, lx, ly);
    local.x = lx;
    local.y = ly;
    return local;
}

const char* DisplayObject::__getCursor() { return nullptr; }

bool DisplayObject::__getInteractive(std::vector<DisplayObject*>*) { return false; }

bool DisplayObject::__hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                              bool interactiveOnly, DisplayObject* hitObject) {
    if (!__graphics) return false;
    if (!hitObject->__visible || __isMask) return false;
    if (__mask && !__mask->__hitTestMask(x, y)) return false;
    if (__graphics->__hitTest(x, y, shapeFlag, __getRenderTransform())) {
        if (stack && !interactiveOnly) stack->push_back(hitObject);
        return true;
    }
    return false;
}

bool DisplayObject::__hitTestMask(double x, double y) {
    return __graphics && __graphics->__hitTest(x, y, true, __getRenderTransform());
}

// ---- appearance --------------------------------------------------------------------------------

double DisplayObject::set_alpha(double value) {
    double v = value;
    if (v > 1) v = 1;
    if (v < 0) v = 0;
    if (v != __alpha && !get_cacheAsBitmap()) __setRenderDirty();
    __alpha = v;
    return v;
}

bool DisplayObject::set_visible(bool value) {
    if (value != __visible) __setRenderDirty();
    __visible = value;
    return value;
}

const std::optional<std::string>& DisplayObject::set_name(const std::optional<std::string>& value) {
    __name = value;
    return __name;
}

DisplayObject* DisplayObject::set_mask(DisplayObject* value) {
    if (value == __mask.get()) return value;
    runtime::admitLink(this, value, runtime::LinkKind::Unlisted,
                       "A display object cannot mask itself, directly or through what it holds.");
    Ref<DisplayObject> keep(value);
    __setTransformDirty();
    __setRenderDirty();
    if (__mask) {
        DisplayObject& m = *__mask;
        m.__isMask = false;
        m.__maskTarget = nullptr;
        m.__setTransformDirty();
        m.__setRenderDirty();
    }
    if (value) {
        value->__isMask = true;
        value->__maskTarget = this;
        value->__setWorldTransformInvalid();
    }
    if (__cacheBitmap && __cacheBitmap->__mask.get() != value) __cacheBitmap->set_mask(value);
    __mask = std::move(keep);
    return value;
}

Ref<Rectangle> DisplayObject::get_scrollRect() const { return __scrollRect ? __scrollRect->clone() : nullptr; }

const Rectangle* DisplayObject::set_scrollRect(const Rectangle* value) {
    if (!value && !__scrollRect) return value;
    if (value && __scrollRect && __scrollRect->equals(value)) return value;
    if (value) {
        if (!__scrollRect) __scrollRect = runtime::make<Rectangle>();
        __scrollRect->copyFrom(*value);
    } else {
        __scrollRect = nullptr;
    }
    __setTransformDirty();
    return value;
}

void DisplayObject::set_filters(const std::optional<std::vector<Ref<filters::BitmapFilter>>>& value) {
    if (value && !value->empty()) {
        std::vector<Ref<filters::BitmapFilter>> copies;
        copies.reserve(value->size());
        for (const auto& f : *value) {
            Ref<filters::BitmapFilter> copy = f ? f->clone() : nullptr;
            if (copy) copy->__renderDirty = true;
            copies.push_back(std::move(copy));
        }
        __filters = std::move(copies);
        __setRenderDirty();
    } else if (__filters) {
        __filters.reset();
        __setRenderDirty();
    }
}

Ref<geom::Transform> DisplayObject::get_transform() {
    if (!__objectTransform) __objectTransform = runtime::make<geom::Transform>(this);
    return __objectTransform;
}

Ref<geom::Transform> DisplayObject::set_transform(const Ref<geom::Transform>& value) {
    if (!value) throw errors::TypeError(std::string(errors::messages::nullTransform.text));
    if (!__objectTransform) __objectTransform = runtime::make<geom::Transform>(this);
    __setTransformDirty();
    __objectTransform->set_matrix(value->get_matrix());
    ColorTransform& own = *__objectTransform->__colorTransform;
    const ColorTransform* other = value->__colorTransform.get();
    if (!own.__equals(other, true) || (!get_cacheAsBitmap() && other && own.alphaMultiplier != other->alphaMultiplier)) {
        own.__copyFrom(*value->get_colorTransform());
        __setRenderDirty();
    }
    return __objectTransform;
}

LoaderInfo* DisplayObject::get_loaderInfo() const {
    if (!stage) return nullptr;
    return heron::Lib::get_current()->__loaderInfo.get();
}

}  // namespace heron::display

template class wren::utils::ObjectPool<heron::_Vector::ObjectVector>;

namespace {
namespace display_object_reflection {

using heron::display::DisplayObject;
using runtime::Args;
using runtime::Value;

constexpr const char* stageIsItsOwnStage = "A stage is its own stage: its stage cannot be written.";

runtime::Value optionalInt(const std::optional<int32_t>& v) { return v ? Value(*v) : Value(); }
std::optional<int32_t> toOptionalInt(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt32();
}

// The display objects of a child list written by name; anything else in the array is left out,
// so that every entry of a child list is a display object. A stage is refused, as by `addChild`.
std::vector<runtime::Ref<DisplayObject>> childList(const Value& v) {
    std::vector<runtime::Ref<DisplayObject>> out;
    if (const runtime::Array* array = v.asArray()) {
        for (const Value& item : array->items) {
            auto object = item.as<DisplayObject>();
            if (!object) continue;
            heron::display::DisplayObjectContainer::refuseStageAsChild(*object);
            out.push_back(std::move(object));
        }
    }
    return out;
}

}  // namespace display_object_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(heron::display::DisplayObject, "heron.display.DisplayObject", heron::events::EventDispatcher) {
    using heron::display::DisplayObject;
    using heron::display::LoaderInfo;
    using heron::display::Stage;
    using heron::geom::Matrix;
    using heron::geom::Point;
    using heron::geom::Rectangle;
    using runtime::Args;
    using runtime::Object;
    using runtime::Value;
    namespace r = display_object_reflection;
    using D = DisplayObject;

    c.field(
        "opaqueBackground", [](D& d) { return r::optionalInt(d.opaqueBackground); },
        [](D& d, const Value& v) { d.opaqueBackground = r::toOptionalInt(v); });
    // Back-links: written by name they name whatever they are given of their class (null
    // otherwise) and read null once it is gone; the container lists are not touched.
    c.field(
        "parent", [](D& d) { return Value(static_cast<Object*>(static_cast<D*>(d.parent))); },
        [](D& d, const Value& v) { d.parent = v.as<heron::display::DisplayObjectContainer>().get(); });
    c.field(
        "stage", [](D& d) { return Value(static_cast<Object*>(static_cast<D*>(d.stage))); },
        [](D& d, const Value& v) {
            Stage* written = v.as<Stage>().get();
            // A stage's own stage is itself for all its life (Stage::__setStageReference).
            if (static_cast<DisplayObject*>(d.stage) == &d && written != d.stage) throw runtime::Exception(r::stageIsItsOwnStage);
            d.stage = written;
        });
    c.field("__alpha", &D::__alpha);
    c.field(
        "__blendMode", [](D& d) { return r::optionalInt(d.__blendMode); },
        [](D& d, const Value& v) { d.__blendMode = r::toOptionalInt(v); });
    c.field("__cacheAsBitmap", &D::__cacheAsBitmap)
        .field("__cacheAsBitmapMatrix", &D::__cacheAsBitmapMatrix)
        .field("__cacheBitmap", &D::__cacheBitmap);
    c.field(
        "__cacheBitmapBackground", [](D& d) { return r::optionalInt(d.__cacheBitmapBackground); },
        [](D& d, const Value& v) { d.__cacheBitmapBackground = r::toOptionalInt(v); });
    c.field("__cacheBitmapColorTransform", &D::__cacheBitmapColorTransform)
        .field("__cacheBitmapData", &D::__cacheBitmapData)
        .field("__cacheBitmapData2", &D::__cacheBitmapData2)
        .field("__cacheBitmapData3", &D::__cacheBitmapData3)
        .field("__cacheBitmapMatrix", &D::__cacheBitmapMatrix)
        .field("__cacheBitmapRenderer", &D::__cacheBitmapRenderer)
        .field("__cairo", &D::__cairo);
    // A copy either way: the list is the object's own. Null takes a container's list away (its
    // operations then meet the runtime's null error).
    c.field(
        "__children",
        [](D& d) -> Value {
            if (!d.__children) return Value();
            std::vector<Value> items(d.__children->begin(), d.__children->end());
            return Value::array(std::move(items));
        },
        [](D& d, const Value& v) {
            if (v.isNull()) d.__children.reset();
            else d.__children = r::childList(v);
        });
    c.field("__customRenderClear", &D::__customRenderClear)
        .field("__customRenderEvent", &D::__customRenderEvent)
        .field("__drawableType", &D::__drawableType)
        .field("__filters", &D::__filters)
        .field("__graphics", &D::__graphics)
        .field("__isCacheBitmapRender", &D::__isCacheBitmapRender)
        .field("__isMask", &D::__isMask)
        .field("__loaderInfo", &D::__loaderInfo)
        .field("__mask", &D::__mask);
    c.field(
        "__maskTarget", [](D& d) { return Value(static_cast<Object*>(d.__maskTarget)); },
        [](D& d, const Value& v) { d.__maskTarget = v.as<D>().get(); });
    c.field("__name", &D::__name).field("__objectTransform", &D::__objectTransform);
    c.field("__renderable", &D::__renderable).field("__renderDirty", &D::__renderDirty);
    c.field(
        "__renderParent", [](D& d) { return Value(static_cast<Object*>(d.__renderParent)); },
        [](D& d, const Value& v) { d.__renderParent = v.as<D>().get(); });
    c.field("__renderTransform", &D::__renderTransform)
        .field("__rotation", &D::__rotation)
        .field("__rotationCosine", &D::__rotationCosine)
        .field("__rotationSine", &D::__rotationSine)
        .field("__scale9Grid", &D::__scale9Grid)
        .field("__scaleX", &D::__scaleX)
        .field("__scaleY", &D::__scaleY)
        .field("__scrollRect", &D::__scrollRect)
        .field("__shader", &D::__shader)
        .field("__tempPoint", &D::__tempPoint)
        .field("__transform", &D::__transform)
        .field("__transformDirty", &D::__transformDirty)
        .field("__visible", &D::__visible)
        .field("__worldAlpha", &D::__worldAlpha)
        .field("__worldAlphaChanged", &D::__worldAlphaChanged);
    c.field(
        "__worldBlendMode", [](D& d) { return r::optionalInt(d.__worldBlendMode); },
        [](D& d, const Value& v) { d.__worldBlendMode = r::toOptionalInt(v); });
    c.field("__worldColorTransform", &D::__worldColorTransform)
        .field("__worldShader", &D::__worldShader)
        .field("__worldScale9Grid", &D::__worldScale9Grid)
        .field("__worldTransform", &D::__worldTransform)
        .field("__worldVisible", &D::__worldVisible)
        .field("__worldTransformInvalid", &D::__worldTransformInvalid);

    c.property("alpha", &D::get_alpha, &D::set_alpha);
    c.property("cacheAsBitmap", &D::get_cacheAsBitmap, nullptr);
    c.property("height", &D::get_height, &D::set_height).property("width", &D::get_width, &D::set_width);
    c.property("loaderInfo", &D::get_loaderInfo, nullptr);
    c.property("mask", &D::get_mask, &D::set_mask);
    c.property("mouseX", &D::get_mouseX, nullptr).property("mouseY", &D::get_mouseY, nullptr);
    c.property("name", &D::get_name, &D::set_name);
    c.property("rotation", &D::get_rotation, &D::set_rotation);
    c.property("scaleX", &D::get_scaleX, &D::set_scaleX).property("scaleY", &D::get_scaleY, &D::set_scaleY);
    c.property("scrollRect", &D::get_scrollRect, &D::set_scrollRect);
    c.property("transform", &D::get_transform, &D::set_transform);
    c.property("visible", &D::get_visible, &D::set_visible);
    c.property("x", &D::get_x, &D::set_x).property("y", &D::get_y, &D::set_y);

    c.method("__cleanup", &D::__cleanup).method("__enterFrame", &D::__enterFrame);
    c.method("__setTransformDirty", &D::__setTransformDirty)
        .method("__setWorldTransformInvalid", &D::__setWorldTransformInvalid)
        .method("__setParentRenderDirty", &D::__setParentRenderDirty)
        .method("__setRenderDirty", &D::__setRenderDirty)
        .method("__update", &D::__update);
    c.method("__getWorldTransform", 0, [](D& d, Args) -> Value { return Value(&d.__getWorldTransform()); });
    c.method("__getRenderTransform", 0, [](D& d, Args) -> Value { return Value(&d.__getRenderTransform()); });
    c.method("__updateTransforms", 1, [](D& d, Args a) -> Value {
        d.__updateTransforms(runtime::argOr<runtime::Ref<Matrix>>(a, 0, nullptr).get());
        return Value();
    });
    c.method("getBounds", 1,
             [](D& d, Args a) -> Value { return Value(d.getBounds(runtime::argOr<D*>(a, 0, nullptr))); });
    c.method("__getCursor", 0, [](D& d, Args) -> Value {
        const char* cursor = d.__getCursor();
        return cursor ? Value(cursor) : Value();
    });
    c.method("__getBounds", 2, [](D& d, Args a) -> Value {
        auto rect = runtime::argOr<runtime::Ref<Rectangle>>(a, 0, nullptr);
        auto m = runtime::argOr<runtime::Ref<Matrix>>(a, 1, nullptr);
        if (rect && m) d.__getBounds(*rect, *m);
        return Value();
    });
    c.method("__hitTestMask", &D::__hitTestMask);
    // Virtual: every display class answers by name through its own test.
    c.method("__hitTest", 6, [](D& d, Args a) -> Value {
        auto hitObject = runtime::argOr<D*>(a, 5, nullptr);
        return heron::display::DisplayObject_::withStackByName(runtime::arg<Value>(a, 3), [&](std::vector<D*>* stack) {
            return d.__hitTest(runtime::arg<double>(a, 0), runtime::arg<double>(a, 1), runtime::arg<bool>(a, 2), stack,
                               runtime::arg<bool>(a, 4), hitObject ? hitObject : &d);
        });
    });
    c.method("__globalToLocal", 2, [](D& d, Args a) -> Value {
        auto global = runtime::argOr<runtime::Ref<Point>>(a, 0, nullptr);
        auto local = runtime::argOr<runtime::Ref<Point>>(a, 1, nullptr);
        if (!global || !local) return Value();
        d.__globalToLocal(*global, *local);
        return Value(local);
    });
    c.method("dispatchEvent", 1, [](D& d, Args a) -> Value {
        auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr);
        return event ? d.dispatchEvent(*event) : true;
    });
    c.method("__dispatchWithCapture", 1, [](D& d, Args a) -> Value {
        auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr);
        return event ? d.__dispatchWithCapture(*event) : true;
    });
    c.method("__dispatch", 1, [](D& d, Args a) -> Value {
        auto event = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 0, nullptr);
        return event ? d.__dispatch(*event) : true;
    });

    c.staticField("__broadcastEvents", []() -> Value {
        Value map = Value::object();
        for (const auto& [type, list] : D::__broadcastEvents()) {
            std::vector<Value> items;
            for (D* object : list.items()) items.emplace_back(object);
            map.asAnonymous()->set(type, Value::array(std::move(items)));
        }
        return map;
    }, [](const Value& v) { D::setBroadcastEvents_(v); });
    c.staticField(
        "__initStage", []() { return Value(D::__initStage); },
        [](const Value& v) { D::__initStage = v.as<Stage>(); });
    c.staticField("__instanceCount", &D::__instanceCount);
    c.staticField(
        "__tempStack", []() { return Value(D::__tempStack); },
        [](const Value& v) { D::__tempStack = v.as<wren::utils::ObjectPool<heron::_Vector::ObjectVector>>(); });
    c.constructor([](Args) { return runtime::make<D>(); });
}
