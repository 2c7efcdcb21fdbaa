// A lightweight element of a tile map: a region of a tile set named by identifier, placed by its
// own matrix with an origin, alpha and visibility. Not a display object: no stage, no events. A
// change marks the tile and its containers dirty up to the root, which the tile map turns into a
// render request; the renderers read the getters and clear the flags. Rotation and scales are
// derived from the matrix on first read and cached.
#pragma once

#include <cstdint>
#include <optional>

#include "heron/display/BackLink.h"
#include "heron/geom/ColorTransform.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassDecl.h"
#include "runtime/Links.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {

class Shader;
class TileContainer;
class Tileset;

class Tile : public runtime::Object {
    RUNTIME_CLASS(Tile);

    // Made by name without arguments: no construction, though the matrix exists so that the
    // accessors never meet a null one.
    explicit Tile(runtime::EmptyInit);
    explicit Tile(int32_t id = 0, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1,
                  double rotation = 0, double originX = 0, double originY = 0);
    ~Tile() override;

    // A new rectangle: this tile's bounds in the target's space (its own for null).
    [[nodiscard]] virtual runtime::Ref<geom::Rectangle> getBounds(Tile* targetCoordinateSpace);
    [[nodiscard]] virtual double get_height();
    virtual double set_height(double value);
    [[nodiscard]] virtual double get_width();
    virtual double set_width(double value);

    void __setRenderDirty();
    // Up: the container, which the walks to the root and to the tileset follow.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    [[nodiscard]] Tileset* __findTileset() const;
    // Only the region's size: x and y come back 0.
    void __findTileRect(geom::Rectangle& result) const;
    void __getBounds(geom::Rectangle& result, const geom::Matrix& matrix) const;
    // A new matrix from this tile's space to the root container's.
    [[nodiscard]] runtime::Ref<geom::Matrix> __getWorldTransform() const;

    [[nodiscard]] double get_x() const { return __matrix->tx; }
    double set_x(double value);
    [[nodiscard]] double get_y() const { return __matrix->ty; }
    double set_y(double value);
    [[nodiscard]] int32_t get_id() const { return __id; }
    [[nodiscard]] double get_alpha() const { return __alpha; }
    double set_alpha(double value);
    [[nodiscard]] double get_originX() const { return __originX; }
    double set_originX(double value);
    [[nodiscard]] double get_originY() const { return __originY; }
    double set_originY(double value);
    [[nodiscard]] Tileset* get_tileset() const { return __tileset.get(); }
    Tileset* set_tileset(Tileset* value);
    // The matrix itself: changes through it mark nothing and refresh no cache.
    [[nodiscard]] geom::Matrix* get_matrix() const { return __matrix.get(); }
    [[nodiscard]] geom::ColorTransform* get_colorTransform() const { return __colorTransform.get(); }
    [[nodiscard]] Shader* get_shader() const { return __shader.get(); }
    [[nodiscard]] bool get_visible() const { return __visible; }
    [[nodiscard]] double get_rotation();
    double set_rotation(double value);
    [[nodiscard]] double get_scaleX();
    double set_scaleX(double value);
    [[nodiscard]] double get_scaleY();
    double set_scaleY(double value);

    // Back-link; the container that holds the tile clears it, and it reads null once the
    // container is gone.
    BackLink<TileContainer> parent;
    double __alpha = 1;
    runtime::Nullable<int32_t> __blendMode;
    runtime::Ref<geom::ColorTransform> __colorTransform;
    bool __dirty = true;
    int32_t __id = 0;
    int32_t __length = 0;
    runtime::Ref<geom::Matrix> __matrix;
    double __originX = 0;
    double __originY = 0;
    runtime::Ref<geom::Rectangle> __rect;
    runtime::Nullable<double> __rotation;
    double __rotationCosine = 0;
    double __rotationSine = 0;
    runtime::Nullable<double> __scaleX;
    runtime::Nullable<double> __scaleY;
    runtime::Ref<Shader> __shader;
    runtime::Ref<Tileset> __tileset;
    bool __visible = true;
};

}  // namespace heron::display
