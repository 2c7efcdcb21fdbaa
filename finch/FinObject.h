// The framework's positioned object: a basic object with a world rectangle, an angle and simple
// motion. Each update step integrates angular velocity into the angle and velocity into the
// position in two halves of the same change, so the position moves by the mean of the old and
// the new velocity. Sprites, tile maps and sprite groups are objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "finch/FinBasic.h"
#include "finch/math/FinBasePoint.h"
#include "finch/math/FinRect.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace finch {

namespace path {
class FinPath;
}

class FinCamera;

class FinObject : public FinBasic {
    RUNTIME_CLASS(FinObject);

    // Direction bit sets of `touching` and `allowCollisions`.
    static constexpr int32_t NONE = 0;
    static constexpr int32_t ANY = 0x1111;

    explicit FinObject(double x = 0, double y = 0, double width = 0, double height = 0);
    ~FinObject() override;

    // A subclass whose setters or initVars differ constructs its base with this tag and calls
    // construct_ at the end of its own constructor: a C++ base constructor would only reach the
    // base's own versions of the virtual setters.
    struct Deferred {};
    explicit FinObject(Deferred);
    // The virtual setters of the position and size, then initVars.
    void construct_(double x, double y, double width, double height);

    // Makes the motion points; subclasses run this base first.
    virtual void initVars();
    void update(double elapsed) override;
    void updateMotion(double elapsed);
    void destroy() override;

    runtime::Ref<math::FinPoint> getPosition(runtime::Ref<math::FinPoint> result = nullptr);
    // The position on the camera's view (null: the default camera), its scroll taken off by the
    // scroll factor; floored first when `pixelPerfectPosition`.
    runtime::Ref<math::FinPoint> getScreenPosition(runtime::Ref<math::FinPoint> result = nullptr,
                                                   FinCamera* camera = nullptr);
    // The object's own setting when it has one, else the camera's (null: the default camera).
    [[nodiscard]] bool isPixelPerfectRender(FinCamera* camera = nullptr);
    runtime::Ref<math::FinPoint> getMidpoint(runtime::Ref<math::FinPoint> point = nullptr);
    // Left and top edges inside, right and bottom edges outside. In screen space the point is
    // taken on the camera's view (null: the default camera) and released when weak.
    virtual bool overlapsPoint(math::FinPoint& point, bool inScreenSpace = false, FinCamera* camera = nullptr);
    virtual void reset(double x, double y);
    virtual void setPosition(double x = 0, double y = 0) {
        set_x(x);
        set_y(y);
    }
    void setSize(double width, double height) {
        set_width(width);
        set_height(height);
    }
    virtual double set_x(double value) { return x = value; }
    virtual double set_y(double value) { return y = value; }
    virtual double set_width(double value) { return width = value; }
    virtual double set_height(double value) { return height = value; }
    [[nodiscard]] virtual double get_width() { return width; }
    [[nodiscard]] virtual double get_height() { return height; }
    virtual bool set_solid(bool value) {
        allowCollisions = value ? ANY : NONE;
        return value;
    }
    [[nodiscard]] bool get_solid() const { return (allowCollisions & ANY) > NONE; }
    virtual double set_angle(double value) { return angle = value; }
    virtual bool set_moves(bool value) { return moves = value; }
    virtual bool set_immovable(bool value) { return immovable = value; }
    int32_t set_allowCollisions(int32_t value) { return allowCollisions = value; }
    // The debug text of x, y, w, h, visible and velocity.
    [[nodiscard]] std::string toString();

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    runtime::Nullable<bool> pixelPerfectRender;
    bool pixelPerfectPosition = false;
    double angle = 0;
    bool moves = true;
    bool immovable = false;
    runtime::Ref<math::FinPoint> scrollFactor;
    runtime::Ref<math::FinPoint> velocity;
    runtime::Ref<math::FinPoint> acceleration;
    runtime::Ref<math::FinPoint> drag;
    runtime::Ref<math::FinPoint> maxVelocity;
    runtime::Ref<math::FinPoint> last;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    int32_t touching = NONE;
    int32_t wasTouching = NONE;
    int32_t allowCollisions = ANY;
    // Not owned: the object only updates it.
    runtime::Ref<path::FinPath> path;
    runtime::Ref<math::FinPoint> _point;
    runtime::Ref<math::FinRect> _rect;

    static inline bool defaultMoves = true;
    static inline bool defaultPixelPerfectPosition = false;
};

}  // namespace finch
