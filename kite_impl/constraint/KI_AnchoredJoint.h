// Base record of the two-body joints that hold a point of each body: anchor 1 in body 1's local
// frame, anchor 2 in body 2's, their offsets turned into world orientation by the last pre-step,
// and the anchor views, the public vectors through which scripts read and move the anchors.
#pragma once

#include "kite_impl/constraint/KI_TwoBodyJoint.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

struct KI_AnchoredJoint : KI_TwoBodyJoint {
    double a1localx = 0.0;
    double a1localy = 0.0;
    double a1relx = 0.0;
    double a1rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a1;
    double a2localx = 0.0;
    double a2localy = 0.0;
    double a2relx = 0.0;
    double a2rely = 0.0;
    runtime::Ref<kite::geom::Vec2> wrap_a2;

    ~KI_AnchoredJoint() override;

    void setup_a1();
    void setup_a2();
    void validate_a1();
    void validate_a2();
    void invalidate_a1(geom::KI_Vec2* v);
    void invalidate_a2(geom::KI_Vec2* v);

protected:
    // A view showing the local coordinates (x, y) of record j through j's own Validate and
    // Invalidate, which pass them on with showAnchor_ and takeAnchor_.
    template <auto Validate, auto Invalidate, class J>
    [[nodiscard]] static runtime::Ref<kite::geom::Vec2> anchorView_(J* j, double x, double y) {
        return makeView_(x, y, util::KI_Hook<void()>::of<Validate>(j),
                         util::KI_Hook<void(geom::KI_Vec2*)>::of<Invalidate>(j));
    }
    static void showAnchor_(const kite::geom::Vec2* view, double x, double y);
    // An edit of a view becomes the anchor's local coordinates and wakes the joint; name is the
    // edited property, for the mid-step guard.
    void takeAnchor_(const char* name, const geom::KI_Vec2* v, double& x, double& y);

    // The helpers below run in every pre-step or solver iteration of the joints built on this
    // record, so they are inline.

    // a1rel and a2rel from the bodies' current axes (the pre-step).
    void relativeAnchors_() {
        rotateLocal_(b1, a1localx, a1localy, a1relx, a1rely);
        rotateLocal_(b2, a2localx, a2localy, a2relx, a2rely);
    }
    // The same offsets, not stored (the position passes, whose bodies move between iterations).
    void currentAnchors_(double& r1x, double& r1y, double& r2x, double& r2y) const {
        rotateLocal_(b1, a1localx, a1localy, r1x, r1y);
        rotateLocal_(b2, a2localx, a2localy, r2x, r2y);
    }
    // Velocity of anchor 2 relative to anchor 1 at the step's a1rel and a2rel, kinematic parts
    // included (the velocity iterations).
    void anchorVelocity_(double& vx, double& vy) const {
        const double w1 = b1->kinangvel + b1->angvel;
        const double w2 = b2->kinangvel + b2->angvel;
        const double v1x = b1->kinvelx + b1->velx - w1 * a1rely;
        const double v1y = b1->kinvely + b1->vely + w1 * a1relx;
        const double v2x = b2->kinvelx + b2->velx - w2 * a2rely;
        const double v2y = b2->kinvely + b2->vely + w2 * a2relx;
        vx = v2x - v1x;
        vy = v2y - v1y;
    }
    // The large-error pre-correction of the joints that pin the two anchors together: when the
    // halved error (errx, erry) is long, a bounded impulse moves the bodies' positions alone and
    // the halved error is measured again. True when it moved them.
    bool pullAnchors_(double r1x, double r1y, double r2x, double r2y, double& errx, double& erry) {
        return errx * errx + erry * erry > 6 && pullLongError_(r1x, r1y, r2x, r2y, errx, erry);
    }
    // Moves body 2's position by the impulse (jx, jy) and body 1's by its opposite, through their
    // inverse masses; rotations are left to the caller.
    void shiftBodies_(double jx, double jy) {
        b1->posx -= b1->imass * jx;
        b1->posy -= b1->imass * jy;
        b2->posx += b2->imass * jx;
        b2->posy += b2->imass * jy;
    }

private:
    bool pullLongError_(double r1x, double r1y, double r2x, double r2y, double& errx, double& erry);
};

}  // namespace kite_impl::constraint
