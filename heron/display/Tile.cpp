#include "heron/display/Tile.h"

#include <cmath>
#include <numbers>

#include "heron/display/Shader.h"
#include "heron/display/TileContainer.h"
#include "heron/display/Tileset.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

using geom::Matrix;
using geom::Rectangle;

Tile::Tile(runtime::EmptyInit) : __matrix(runtime::make<geom::Matrix>()) {}

Tile::~Tile() = default;

Tile::Tile(int32_t id, double x, double y, double scaleX, double scaleY, double rotation, double originX,
           double originY)
    : __id(id), __matrix(runtime::make<Matrix>()) {
    if (x != 0) set_x(x);
    if (y != 0) set_y(y);
    // Scale before rotation: the rotation keeps the scales it finds.
    if (scaleX != 1) set_scaleX(scaleX);
    if (scaleY != 1) set_scaleY(scaleY);
    if (rotation != 0) set_rotation(rotation);
    __originX = originX;
    __originY = originY;
    __alpha = 1;
    __dirty = true;
    __length = 0;
    __blendMode.reset();
    __visible = true;
}

void Tile::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    runtime::Object::followedLinks_(way, links);
    if (way == runtime::LinkWay::Up) links.add(parent);
}

void Tile::__setRenderDirty() {
    for (Tile* tile = this; tile && !tile->__dirty; tile = tile->parent) tile->__dirty = true;
}

double Tile::set_x(double value) {
    if (value != __matrix->tx) {
        __matrix->tx = value;
        __setRenderDirty();
    }
    return value;
}

double Tile::set_y(double value) {
    if (value != __matrix->ty) {
        __matrix->ty = value;
        __setRenderDirty();
    }
    return value;
}

double Tile::set_alpha(double value) {
    if (value != __alpha) {
        __alpha = value;
        __setRenderDirty();
    }
    return value;
}

double Tile::set_originX(double value) {
    if (value != __originX) {
        __originX = value;
        __setRenderDirty();
    }
    return value;
}

double Tile::set_originY(double value) {
    if (value != __originY) {
        __originY = value;
        __setRenderDirty();
    }
    return value;
}

Tileset* Tile::set_tileset(Tileset* value) {
    if (value != __tileset.get()) {
        __tileset = runtime::Ref<Tileset>(value);
        __setRenderDirty();
    }
    return value;
}

double Tile::get_rotation() {
    if (!__rotation) {
        const Matrix& m = *__matrix;
        if (m.b == 0 && m.c == 0) {
            __rotation = 0;
            __rotationCosine = 1;
            __rotationSine = 0;
        } else {
            const double r = std::atan2(m.d, m.c) - std::numbers::pi * 0.5;
            __rotation = (180 / std::numbers::pi) * r;
            __rotationSine = std::sin(r);
            __rotationCosine = std::cos(r);
        }
    }
    return *__rotation;
}

double Tile::set_rotation(double value) {
    if (__rotation && *__rotation == value) return value;
    __rotation = value;
    const double r = (std::numbers::pi / 180) * value;
    __rotationSine = std::sin(r);
    __rotationCosine = std::cos(r);
    const double sx = get_scaleX();
    const double sy = get_scaleY();
    Matrix& m = *__matrix;
    m.a = sx * __rotationCosine;
    m.b = sx * __rotationSine;
    m.c = -(sy * __rotationSine);
    m.d = sy * __rotationCosine;
    __setRenderDirty();
    return value;
}

double Tile::get_scaleX() {
    if (!__scaleX) {
        const Matrix& m = *__matrix;
        __scaleX = m.b == 0 ? m.a : std::sqrt(m.a * m.a + m.b * m.b);
    }
    return *__scaleX;
}

double Tile::set_scaleX(double value) {
    if (__scaleX && *__scaleX == value) return value;
    __scaleX = value;
    Matrix& m = *__matrix;
    if (m.b == 0) {
        m.a = value;
    } else {
        (void)get_rotation();
        m.a = value * __rotationCosine;
        m.b = value * __rotationSine;
    }
    __setRenderDirty();
    return value;
}

double Tile::get_scaleY() {
    if (!__scaleY) {
        const Matrix& m = *__matrix;
        __scaleY = m.c == 0 ? m.d : std::sqrt(m.c * m.c + m.d * m.d);
    }
    return *__scaleY;
}

double Tile::set_scaleY(double value) {
    if (__scaleY && *__scaleY == value) return value;
    __scaleY = value;
    Matrix& m = *__matrix;
    if (m.c == 0) {
        m.d = value;
    } else {
        (void)get_rotation();
        m.c = -(value * __rotationSine);
        m.d = value * __rotationCosine;
    }
    __setRenderDirty();
    return value;
}

Tileset* Tile::__findTileset() const {
    if (__tileset) return __tileset.get();
    return parent ? parent->__findTileset() : nullptr;
}

void Tile::__findTileRect(Rectangle& result) const {
    Tileset* tileset = __tileset ? __tileset.get() : (parent ? parent->__findTileset() : nullptr);
    runtime::Ref<Rectangle> rect = tileset ? tileset->getRect(__id) : nullptr;
    if (rect) {
        result.copyFrom(*rect);
    } else {
        result.setTo(0, 0, 0, 0);
    }
    result.x = 0;
    result.y = 0;
}

void Tile::__getBounds(Rectangle& result, const Matrix& matrix) const { result.__transform(result, matrix); }

runtime::Ref<Matrix> Tile::__getWorldTransform() const {
    runtime::Ref<Matrix> m = __matrix->clone();
    if (parent) m->concat(*parent->__getWorldTransform());
    return m;
}

runtime::Ref<Rectangle> Tile::getBounds(Tile* target) {
    auto result = runtime::make<Rectangle>();
    __findTileRect(*result);
    runtime::Ref<Matrix> m = Matrix::__pool->get();
    if (target && target != this) {
        m->copyFrom(*__getWorldTransform());
        runtime::Ref<Matrix> t = Matrix::__pool->get();
        t->copyFrom(*target->__getWorldTransform());
        t->invert();
        m->concat(*t);
        Matrix::__pool->release(t);
    }
    __getBounds(*result, *m);
    Matrix::__pool->release(m);
    return result;
}

double Tile::get_width() {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    __findTileRect(*rect);
    __getBounds(*rect, *__matrix);
    const double width = rect->width;
    Rectangle::__pool->release(rect);
    return width;
}

double Tile::set_width(double value) {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    __findTileRect(*rect);
    if (rect->width != 0) set_scaleX(value / rect->width);
    Rectangle::__pool->release(rect);
    return value;
}

double Tile::get_height() {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    __findTileRect(*rect);
    __getBounds(*rect, *__matrix);
    const double height = rect->height;
    Rectangle::__pool->release(rect);
    return height;
}

double Tile::set_height(double value) {
    runtime::Ref<Rectangle> rect = Rectangle::__pool->get();
    __findTileRect(*rect);
    if (rect->height != 0) set_scaleY(value / rect->height);
    Rectangle::__pool->release(rect);
    return value;
}

}  // namespace heron::display

namespace {

runtime::Value tileOptionalFloat(const std::optional<double>& v) { return v ? runtime::Value(*v) : runtime::Value(); }

std::optional<double> tileToOptionalFloat(const runtime::Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toFloat();
}

}  // namespace

RUNTIME_REGISTER_CLASS(heron::display::Tile, "heron.display.Tile", runtime::Object) {
    using heron::display::Tile;
    using heron::display::Tileset;
    using runtime::Args;
    using runtime::Value;
    // Written by name, the container is stored without joining its list.
    c.field(
        "parent", [](Tile& t) { return Value(static_cast<runtime::Object*>(static_cast<Tile*>(t.parent))); },
        [](Tile& t, const Value& v) { t.parent = v.as<heron::display::TileContainer>().get(); });
    c.field("__alpha", &Tile::__alpha);
    c.field(
        "__blendMode", [](Tile& t) { return t.__blendMode ? Value(*t.__blendMode) : Value(); },
        [](Tile& t, const Value& v) { t.__blendMode = v.isNull() ? std::nullopt : std::optional<int32_t>(v.toInt32()); });
    c.field("__colorTransform", &Tile::__colorTransform)
        .field("__dirty", &Tile::__dirty)
        .field("__id", &Tile::__id)
        .field("__length", &Tile::__length)
        .field("__matrix", &Tile::__matrix)
        .field("__originX", &Tile::__originX)
        .field("__originY", &Tile::__originY)
        .field("__rect", &Tile::__rect);
    c.field(
        "__rotation", [](Tile& t) { return tileOptionalFloat(t.__rotation); },
        [](Tile& t, const Value& v) { t.__rotation = tileToOptionalFloat(v); });
    c.field("__rotationCosine", &Tile::__rotationCosine).field("__rotationSine", &Tile::__rotationSine);
    c.field(
        "__scaleX", [](Tile& t) { return tileOptionalFloat(t.__scaleX); },
        [](Tile& t, const Value& v) { t.__scaleX = tileToOptionalFloat(v); });
    c.field(
        "__scaleY", [](Tile& t) { return tileOptionalFloat(t.__scaleY); },
        [](Tile& t, const Value& v) { t.__scaleY = tileToOptionalFloat(v); });
    c.field("__shader", &Tile::__shader).field("__tileset", &Tile::__tileset).field("__visible", &Tile::__visible);

    c.property("alpha", &Tile::get_alpha, &Tile::set_alpha);
    c.property("colorTransform", &Tile::get_colorTransform, nullptr);
    c.property("height", &Tile::get_height, &Tile::set_height).property("width", &Tile::get_width, &Tile::set_width);
    c.property("id", &Tile::get_id, nullptr).property("matrix", &Tile::get_matrix, nullptr);
    c.property("originX", &Tile::get_originX, &Tile::set_originX);
    c.property("originY", &Tile::get_originY, &Tile::set_originY);
    c.property("rotation", &Tile::get_rotation, &Tile::set_rotation);
    c.property("scaleX", &Tile::get_scaleX, &Tile::set_scaleX).property("scaleY", &Tile::get_scaleY, &Tile::set_scaleY);
    c.property("shader", &Tile::get_shader, nullptr).property("visible", &Tile::get_visible, nullptr);
    c.property("tileset", &Tile::get_tileset, &Tile::set_tileset);
    c.property("x", &Tile::get_x, &Tile::set_x).property("y", &Tile::get_y, &Tile::set_y);

    // The accessors read by name as bound functions as well.
    c.method("get_x", &Tile::get_x).method("set_x", &Tile::set_x);
    c.method("get_y", &Tile::get_y).method("set_y", &Tile::set_y);
    c.method("get_id", &Tile::get_id);
    c.method("get_alpha", &Tile::get_alpha).method("set_alpha", &Tile::set_alpha);
    c.method("get_originX", &Tile::get_originX).method("set_originX", &Tile::set_originX);
    c.method("get_originY", &Tile::get_originY).method("set_originY", &Tile::set_originY);
    c.method("get_tileset", &Tile::get_tileset).method("set_tileset", &Tile::set_tileset, runtime::mayBeNull<0>);
    c.method("get_matrix", &Tile::get_matrix).method("get_colorTransform", &Tile::get_colorTransform);
    c.method("get_shader", &Tile::get_shader).method("get_visible", &Tile::get_visible);
    c.method("get_rotation", &Tile::get_rotation).method("set_rotation", &Tile::set_rotation);
    c.method("get_scaleX", &Tile::get_scaleX).method("set_scaleX", &Tile::set_scaleX);
    c.method("get_scaleY", &Tile::get_scaleY).method("set_scaleY", &Tile::set_scaleY);
    c.method("get_width", &Tile::get_width).method("set_width", &Tile::set_width);
    c.method("get_height", &Tile::get_height).method("set_height", &Tile::set_height);
    c.method("getBounds", 1,
             [](Tile& t, Args a) -> Value { return Value(t.getBounds(runtime::argOr<Tile*>(a, 0, nullptr))); });
    c.method("__findTileset", 0, [](Tile& t, Args) -> Value { return Value(t.__findTileset()); });
    c.method("__findTileRect", 1, [](Tile& t, Args a) -> Value {
        if (auto* r = runtime::argOr<heron::geom::Rectangle*>(a, 0, nullptr)) t.__findTileRect(*r);
        return {};
    });
    c.method("__getBounds", 2, [](Tile& t, Args a) -> Value {
        auto* r = runtime::argOr<heron::geom::Rectangle*>(a, 0, nullptr);
        auto* m = runtime::argOr<heron::geom::Matrix*>(a, 1, nullptr);
        if (r && m) t.__getBounds(*r, *m);
        return {};
    });
    c.method("__getWorldTransform", 0, [](Tile& t, Args) -> Value { return Value(t.__getWorldTransform()); });
    c.method("__setRenderDirty", &Tile::__setRenderDirty);
    c.constructor([](Args a) {
        return runtime::make<Tile>(runtime::argOr<int32_t>(a, 0, 0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0),
                                   runtime::argOr(a, 3, 1.0), runtime::argOr(a, 4, 1.0), runtime::argOr(a, 5, 0.0),
                                   runtime::argOr(a, 6, 0.0), runtime::argOr(a, 7, 0.0));
    });
    c.emptyConstructor([] { return runtime::make<Tile>(runtime::EmptyInit{}); });
}
