// Public 2-D vector: a view of a kite_impl::geom::KI_Vec2 record. Reads run the record's
// validation hook first, writes run its invalidation hook after. Vectors are recycled through
// KI_PubPool (get / dispose); a vector made by get(..., weak = true) is disposed by the first
// engine operation that takes it as an argument.
#pragma once

#include <string>

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_Vec2;
}

namespace kite::geom {

class Vec2 : public runtime::Object {
    RUNTIME_CLASS(Vec2);

public:
    KITE_RECYCLED_MEMORY
    explicit Vec2(double x = 0.0, double y = 0.0);
    ~Vec2() override;

    // From the public pool, or new; the record gets (x, y) and the weak flag.
    [[nodiscard]] static runtime::Ref<Vec2> get(double x = 0.0, double y = 0.0, bool weak = false);
    // Drops the record (back to its free list when this vector owns it) and pools the vector.
    void dispose();

    // Disposes this vector when its record is marked weak: the last step of every operation
    // that consumes a vector argument.
    void disposeIfWeak();
    [[nodiscard]] bool isWeak() const;

    [[nodiscard]] double get_x() const;
    [[nodiscard]] double get_y() const;
    // A changed value is stored and reported to the owner; the value is then read back.
    double set_x(double x);
    double set_y(double y);
    Vec2* setxy(double x, double y);
    [[nodiscard]] double get_length() const;
    // Keeps the length and turns the vector to the angle.
    double set_angle(double angle);
    [[nodiscard]] double lsq() const;
    // In place; a whole number of turns changes nothing and tells nobody.
    Vec2* rotate(double angle);
    // this -= vector; a weak argument is consumed.
    Vec2* subeq(Vec2* vector);
    // "{ x: X y: Y }" after validation.
    [[nodiscard]] std::string toString() const;

    // Binds this vector as the view of a record that someone else owns (a ring element, a
    // corner of a box): destroying or disposing the vector then leaves the record alone.
    void bindView(kite_impl::geom::KI_Vec2* record);

    kite_impl::geom::KI_Vec2* ki_inner = nullptr;
    Vec2* ki_pool = nullptr;
    bool ki_pooled = false;
    bool ki_ownsInner = true;

private:
    void releaseInner_();
    [[nodiscard]] kite_impl::geom::KI_Vec2* record_() const;
};

}  // namespace kite::geom
