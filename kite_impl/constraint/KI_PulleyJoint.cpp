#include "kite_impl/constraint/KI_PulleyJoint.h"

#include <cmath>

#include "kite/Config.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/phys/KI_Body.h"

namespace kite_impl::constraint {

using phys::KI_Body;

KI_PulleyJoint::~KI_PulleyJoint() {
    detachView_(wrap_a3);
    detachView_(wrap_a4);
}

void KI_PulleyJoint::setup_a3() {
    wrap_a3 = anchorView_<&KI_PulleyJoint::validate_a3, &KI_PulleyJoint::invalidate_a3>(this, a3localx, a3localy);
}

void KI_PulleyJoint::setup_a4() {
    wrap_a4 = anchorView_<&KI_PulleyJoint::validate_a4, &KI_PulleyJoint::invalidate_a4>(this, a4localx, a4localy);
}

void KI_PulleyJoint::validate_a3() { showAnchor_(wrap_a3.get(), a3localx, a3localy); }
void KI_PulleyJoint::validate_a4() { showAnchor_(wrap_a4.get(), a4localx, a4localy); }
void KI_PulleyJoint::invalidate_a3(geom::KI_Vec2* v) { takeAnchor_("Constraint::a3", v, a3localx, a3localy); }
void KI_PulleyJoint::invalidate_a4(geom::KI_Vec2* v) { takeAnchor_("Constraint::a4", v, a4localx, a4localy); }

KI_Body*& KI_PulleyJoint::slot_(int k) {
    switch (k) {
        case 1:
            return b1;
        case 2:
            return b2;
        case 3:
            return b3;
        default:
            return b4;
    }
}

bool KI_PulleyJoint::fillsOtherSlot_(int k, const KI_Body* b) {
    for (int i = 1; i <= 4; ++i)
        if (i != k && slot_(i) == b) return true;
    return false;
}

void KI_PulleyJoint::setBody_(int k, KI_Body* nb) {
    static const char* const names[] = {"Constraint::body1", "Constraint::body2", "Constraint::body3",
                                        "Constraint::body4"};
    immutable_midstep(names[k - 1]);
    KI_Body*& bk = slot_(k);
    if (nb == bk) return;
    if (bk) {
        if (space && !fillsOtherSlot_(k, bk)) bk->constraints.remove(this);
        if (active && space) bk->wake();
    }
    bk = nb;
    if (space && nb && !fillsOtherSlot_(k, nb)) nb->constraints.add(this);
    if (active && space) {
        wake();
        if (nb) nb->wake();
    }
}

void KI_PulleyJoint::activeBodies() {
    KI_AnchoredJoint::activeBodies();
    if (b3 != b1 && b3 != b2) addToBody_(b3);
    if (b4 != b1 && b4 != b2 && b4 != b3) addToBody_(b4);
}

void KI_PulleyJoint::inactiveBodies() {
    KI_AnchoredJoint::inactiveBodies();
    if (b3 != b1 && b3 != b2) removeFromBody_(b3);
    if (b4 != b1 && b4 != b2 && b4 != b3) removeFromBody_(b4);
}

void KI_PulleyJoint::clearcache() {
    jAcc = 0;
    pre_dt = -1;
}

void KI_PulleyJoint::wake_connected() {
    KI_AnchoredJoint::wake_connected();
    wakeBody_(b3);
    wakeBody_(b4);
}

void KI_PulleyJoint::forest() {
    KI_AnchoredJoint::forest();
    joinBody_(b3);
    joinBody_(b4);
}

// Slots pair as slots, so a body in two slots pairs with itself.
bool KI_PulleyJoint::pair_exists(int32_t id, int32_t di) const {
    const KI_Body* bs[4] = {b1, b2, b3, b4};
    for (int k = 0; k < 4; ++k) {
        if (bs[k]->id != id) continue;
        for (int o = 0; o < 4; ++o)
            if (o != k && bs[o]->id == di) return true;
    }
    return false;
}

namespace {

struct PulleyState {
    double r[4][2];  // relative anchors
    double d1x, d1y, d2x, d2y;  // rope directions (rope 2's weighted by the ratio)
    double c;  // weighted total length
    double e;  // error past the active limit
};

// Rope directions and the weighted length from the bodies' current poses. A rope of no length
// keeps its previous direction; rope 2's is rescaled to the ratio, or along x when it has none.
void pulleyRopes(KI_Body* const bs[4], double ratio, PulleyState& s) {
    double p[4][2];
    for (int k = 0; k < 4; ++k) {
        p[k][0] = bs[k]->posx + s.r[k][0];
        p[k][1] = bs[k]->posy + s.r[k][1];
    }
    const double s1x = p[1][0] - p[0][0], s1y = p[1][1] - p[0][1];
    const double s2x = p[3][0] - p[2][0], s2y = p[3][1] - p[2][1];
    const double len1 = std::sqrt(s1x * s1x + s1y * s1y);
    const double len2 = std::sqrt(s2x * s2x + s2y * s2y);
    if (len1 != 0) {
        s.d1x = s1x / len1;
        s.d1y = s1y / len1;
    }
    if (len2 != 0) {
        s.d2x = s2x / len2 * ratio;
        s.d2y = s2y / len2 * ratio;
    } else {
        const double dl = std::sqrt(s.d2x * s.d2x + s.d2y * s.d2y);
        if (dl != 0) {
            s.d2x *= ratio / dl;
            s.d2y *= ratio / dl;
        } else {
            s.d2x = ratio;
            s.d2y = 0;
        }
    }
    s.c = ratio * len2 + len1;
}

// The error past the active limit; false when the length lies within the range of an inequality.
bool pulleyLimit(PulleyState& s, double jointMin, double jointMax, bool equal) {
    if (equal) {
        s.e = s.c - jointMax;
    } else if (s.c < jointMin) {
        s.e = jointMin - s.c;
        s.d1x = -s.d1x;
        s.d1y = -s.d1y;
        s.d2x = -s.d2x;
        s.d2y = -s.d2y;
    } else if (s.c > jointMax) {
        s.e = s.c - jointMax;
    } else {
        return false;
    }
    return true;
}

double pulleyCross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

double pulleyMass(KI_Body* const bs[4], double ratio, const PulleyState& s, const double cx[4]) {
    double k = bs[0]->smass + bs[1]->smass + ratio * ratio * (bs[2]->smass + bs[3]->smass);
    for (int i = 0; i < 4; ++i) k += cx[i] * cx[i] * bs[i]->sinertia;
    const double dot = s.d1x * s.d2x + s.d1y * s.d2y;
    if (bs[3] == bs[0]) k -= 2 * (dot * bs[0]->smass + cx[0] * cx[3] * bs[0]->sinertia);
    if (bs[2] == bs[0]) k += 2 * (dot * bs[0]->smass + cx[0] * cx[2] * bs[0]->sinertia);
    if (bs[2] == bs[1]) k -= 2 * (dot * bs[1]->smass + cx[1] * cx[2] * bs[1]->sinertia);
    if (bs[3] == bs[1]) k += 2 * (dot * bs[1]->smass + cx[1] * cx[3] * bs[1]->sinertia);
    return k;
}

void pulleyCrosses(const PulleyState& s, double cx[4]) {
    cx[0] = pulleyCross(s.r[0][0], s.r[0][1], s.d1x, s.d1y);
    cx[1] = pulleyCross(s.r[1][0], s.r[1][1], s.d1x, s.d1y);
    cx[2] = pulleyCross(s.r[2][0], s.r[2][1], s.d2x, s.d2y);
    cx[3] = pulleyCross(s.r[3][0], s.r[3][1], s.d2x, s.d2y);
}

}  // namespace

bool KI_PulleyJoint::preStep(double dt) {
    const double dtratio = rescale_(dt);
    stepped = true;
    equal = jointMin == jointMax;
    KI_Body* const bs[4] = {b1, b2, b3, b4};
    relativeAnchors_();
    rotateLocal_(b3, a3localx, a3localy, a3relx, a3rely);
    rotateLocal_(b4, a4localx, a4localy, a4relx, a4rely);
    PulleyState s{{{a1relx, a1rely}, {a2relx, a2rely}, {a3relx, a3rely}, {a4relx, a4rely}}, n12x, n12y, n34x, n34y, 0, 0};
    pulleyRopes(bs, ratio, s);
    const bool taut = pulleyLimit(s, jointMin, jointMax, equal);
    if (!taut) {
        slack = true;
        n12x = n12y = n34x = n34y = 0;
        return false;
    }
    n12x = s.d1x;
    n12y = s.d1y;
    n34x = s.d2x;
    n34y = s.d2y;
    slack = false;
    double cx[4];
    pulleyCrosses(s, cx);
    cx1 = cx[0];
    cx2 = cx[1];
    cx3 = cx[2];
    cx4 = cx[3];
    const double k = pulleyMass(bs, ratio, s, cx);
    if (k != 0) {
        kMass = 1 / k;
    } else {
        kMass = 0;
        jAcc = 0;
    }
    if (stiff) {
        bias = gamma = 0;
    } else {
        if (breakUnderError && s.e * s.e > maxError * maxError) return true;
        const Soft sc = softCoefficients_(dt);
        gamma = sc.gamma;
        kMass *= sc.ig;
        bias = clampBias_(-s.e * sc.biasCoef);
    }
    jAcc *= dtratio;
    jMax = maxForce * dt;
    return false;
}

void KI_PulleyJoint::applyImpulse_(double j) {
    b1->velx -= n12x * j * b1->imass;
    b1->vely -= n12y * j * b1->imass;
    b2->velx += n12x * j * b2->imass;
    b2->vely += n12y * j * b2->imass;
    b3->velx -= n34x * j * b3->imass;
    b3->vely -= n34y * j * b3->imass;
    b4->velx += n34x * j * b4->imass;
    b4->vely += n34y * j * b4->imass;
    b1->angvel -= b1->iinertia * cx1 * j;
    b2->angvel += b2->iinertia * cx2 * j;
    b3->angvel -= b3->iinertia * cx3 * j;
    b4->angvel += b4->iinertia * cx4 * j;
}

void KI_PulleyJoint::warmStart() {
    if (!slack) applyImpulse_(jAcc);
}

bool KI_PulleyJoint::applyImpulseVel() {
    if (slack) return false;
    const auto vx = [](const KI_Body* b) { return b->velx + b->kinvelx; };
    const auto vy = [](const KI_Body* b) { return b->vely + b->kinvely; };
    const auto w = [](const KI_Body* b) { return b->angvel + b->kinangvel; };
    const double cdot = n12x * (vx(b2) - vx(b1)) + n12y * (vy(b2) - vy(b1)) + n34x * (vx(b4) - vx(b3)) +
                        n34y * (vy(b4) - vy(b3)) + cx2 * w(b2) - cx1 * w(b1) + cx4 * w(b4) - cx3 * w(b3);
    const double jOld = jAcc;
    jAcc = jOld + (bias - cdot) * kMass - jOld * gamma;
    if (!equal && jAcc > 0) jAcc = 0;
    if (breakUnderForce && jAcc < -jMax) return true;
    if (!stiff && jAcc < -jMax) jAcc = -jMax;
    applyImpulse_(jAcc - jOld);
    return false;
}

bool KI_PulleyJoint::applyImpulsePos() {
    KI_Body* const bs[4] = {b1, b2, b3, b4};
    const double locals[4][2] = {{a1localx, a1localy}, {a2localx, a2localy}, {a3localx, a3localy}, {a4localx, a4localy}};
    PulleyState s{{}, n12x, n12y, n34x, n34y, 0, 0};
    for (int k = 0; k < 4; ++k) rotateLocal_(bs[k], locals[k][0], locals[k][1], s.r[k][0], s.r[k][1]);
    pulleyRopes(bs, ratio, s);
    if (!pulleyLimit(s, jointMin, jointMax, equal)) return false;
    if (breakUnderError && s.e * s.e > maxError * maxError) return true;
    const double slop = kite::Config::constraintLinearSlop;
    if (s.e * s.e < slop * slop) return false;
    s.e *= 0.5;
    const auto move = [&](double j) {
        b1->posx -= s.d1x * j * b1->imass;
        b1->posy -= s.d1y * j * b1->imass;
        b2->posx += s.d1x * j * b2->imass;
        b2->posy += s.d1y * j * b2->imass;
        b3->posx -= s.d2x * j * b3->imass;
        b3->posy -= s.d2y * j * b3->imass;
        b4->posx += s.d2x * j * b4->imass;
        b4->posy += s.d2y * j * b4->imass;
    };
    if (s.e * s.e > 6) {
        const double msum = b1->smass + b2->smass;
        if (msum > kite::Config::epsilon) {
            const double jl = -(0.75 / msum) * s.e;
            if (equal || jl < 0) {
                move(jl);
                pulleyRopes(bs, ratio, s);
                if (!pulleyLimit(s, jointMin, jointMax, equal)) {
                    s.e = 0;
                    s.d1x = s.d1y = s.d2x = s.d2y = 0;
                }
                s.e *= 0.5;
            }
        }
    }
    double cx[4];
    pulleyCrosses(s, cx);
    const double k = pulleyMass(bs, ratio, s, cx);
    const double kinv = k != 0 ? 1 / k : 0;
    const double j = -kinv * s.e;
    if (!equal && !(j < 0)) return false;
    move(j);
    rotateBody_(b1, -cx[0] * b1->iinertia * j);
    rotateBody_(b2, cx[1] * b2->iinertia * j);
    rotateBody_(b3, -cx[2] * b3->iinertia * j);
    rotateBody_(b4, cx[3] * b4->iinertia * j);
    return false;
}

}  // namespace kite_impl::constraint
