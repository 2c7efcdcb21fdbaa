#include "kite_impl/dynamics/KI_ColArbiter.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "kite/Config.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Material.h"
#include "kite_impl/shape/KI_Shape.h"

namespace kite_impl::dynamics {

using phys::KI_Body;

KI_IContact* KI_IContact::add(KI_IContact* o) {
    o->_inuse = true;
    o->next = next;
    next = o;
    ++length;
    modified = true;
    return o;
}

void KI_IContact::unlinkAfter(KI_IContact* pre) {
    KI_IContact* o = pre->next;
    pre->next = o->next;
    o->next = nullptr;
    o->_inuse = false;
    modified = pushmod = true;
    --length;
}

namespace {

// A contact and its inner record in one allocation, the inner one first on a line boundary: the
// pre-step and the solver passes reach three neighbouring lines instead of two records apart, and
// a walk can ask for them from the contact's address alone (KI_Contact::prefetchPooled).
// Pooled for good, never freed.
struct alignas(64) ContactBlock_ {
    KI_IContact inner;
    KI_Contact contact;
};
static_assert(sizeof(KI_IContact) == 128 && offsetof(ContactBlock_, contact) == 128,
              "the inner record fills two lines and the contact starts the third");
static_assert(offsetof(KI_Contact, pushmod) < 64, "the contact's hot fields fit one line");

}  // namespace

KI_Contact* KI_Contact::take() {
    KI_Contact* c = ki_pool;
    if (!c) {
        auto* block = new ContactBlock_();
        c = &block->contact;
        c->inner = &block->inner;
        return c;
    }
    ki_pool = c->next;
    c->next = nullptr;
    return c;
}

void KI_Contact::pop() {
    KI_Contact* o = next;
    next = o->next;
    o->_inuse = false;
    if (!next) pushmod = true;
    --length;
    modified = true;
}

KI_ColArbiter::~KI_ColArbiter() { releaseContacts(); }

KI_Contact* KI_ColArbiter::newContact_(int32_t h) {
    KI_Contact* c = KI_Contact::take();
    c->inner->jnAcc = c->inner->jtAcc = 0;
    c->hash = h;
    c->fresh = true;
    c->arbiter = this;
    jrAcc = 0;
    c->_inuse = true;
    c->next = contacts.next;
    contacts.next = c;
    contacts.modified = true;
    ++contacts.length;
    innards.add(c->inner);
    return c;
}

KI_Contact* KI_ColArbiter::recordContact(double x, double y, double normx, double normy, double d, int32_t h,
                                         bool p) {
    KI_Contact* c = contactFor(h);
    c->px = x;
    c->py = y;
    nx = normx;
    ny = normy;
    c->dist = d;
    c->posOnly = p;
    c->stamp = stamp;
    return c;
}

void KI_ColArbiter::releaseContacts() {
    while (KI_Contact* c = contacts.next) {
        contacts.pop();
        c->arbiter = nullptr;
        c->next = KI_Contact::ki_pool;
        KI_Contact::ki_pool = c;
        innards.unlinkAfter(&innards);
    }
}

void KI_ColArbiter::combineMaterials() {
    const phys::KI_Material* m1 = s1->material;
    const phys::KI_Material* m2 = s2->material;
    if (!userdef_restitution) {
        const double e1 = m1->elasticity, e2 = m2->elasticity;
        constexpr double inf = std::numeric_limits<double>::infinity();
        double e;
        if (e1 == -inf || e2 == -inf)
            e = 0;
        else if (e1 == inf || e2 == inf)
            e = 1;
        else
            e = (e1 + e2) * 0.5;
        restitution = e < 0 ? 0 : (e > 1 ? 1 : e);
    }
    if (!userdef_dyn_fric) dyn_fric = std::sqrt(m1->dynamicFriction * m2->dynamicFriction);
    if (!userdef_stat_fric) stat_fric = std::sqrt(m1->staticFriction * m2->staticFriction);
    if (!userdef_rfric) rfric = std::sqrt(m1->rollingFriction * m2->rollingFriction);
}

void KI_ColArbiter::unlinkContact_(KI_Contact* pre, KI_IContact* ipre) {
    KI_Contact* c = pre->next;
    pre->next = c->next;
    c->_inuse = false;
    contacts.modified = contacts.pushmod = true;
    --contacts.length;
    innards.unlinkAfter(ipre);
    c->arbiter = nullptr;
    c->next = KI_Contact::ki_pool;
    KI_Contact::ki_pool = c;
}

bool KI_ColArbiter::pruneContacts() {
    hc2 = false;
    bool first = true;
    const int32_t delay = kite::Config::arbiterExpirationDelay;
    KI_Contact* pre = &contacts;
    KI_IContact* ipre = &innards;
    for (KI_Contact* c = contacts.next; c;) {
        if (kite::Config::pastDelay(c->stamp, delay, stamp)) {
            c = c->next;
            unlinkContact_(pre, ipre);
            continue;
        }
        const bool act = c->stamp == stamp;
        if (act != c->active) {
            c->active = act;
            contacts.modified = true;
        }
        if (act) {
            if (first) {
                c1 = c->inner;
                oc1 = c;
                first = false;
            } else {
                hc2 = true;
                c2 = c->inner;
                oc2 = c;
            }
        }
        pre = c;
        ipre = c->inner;
        c = c->next;
    }
    if (hc2) {
        hpc2 = true;
        if (oc1->posOnly) {
            KI_IContact* t = c1;
            c1 = c2;
            c2 = t;
            KI_Contact* o = oc1;
            oc1 = oc2;
            oc2 = o;
            hc2 = false;
        } else if (oc2->posOnly) {
            hc2 = false;
        }
        return !oc1->posOnly;
    }
    hpc2 = false;
    return !first;
}

void KI_ColArbiter::preStep(double dt) {
    if (invalidated) {
        invalidated = false;
        combineMaterials();
    }
    if (pre_dt == -1) pre_dt = dt;
    const double ratio = dt / pre_dt;
    pre_dt = dt;
    const bool bothDynamic = b1->type == KI_Body::DYNAMIC && b2->type == KI_Body::DYNAMIC;
    if (!bothDynamic)
        biasCoef = continuous ? kite::Config::contactContinuousStaticBiasCoef : kite::Config::contactStaticBiasCoef;
    else
        biasCoef = continuous ? kite::Config::contactContinuousBiasCoef : kite::Config::contactBiasCoef;
    continuous = false;

    const double eps2 = kite::Config::epsilon * kite::Config::epsilon;
    const double bounceMin = -kite::Config::elasticThreshold;
    const double sft = kite::Config::staticFrictionThreshold;
    const double sft2 = sft * sft;
    const double msum = b1->smass + b2->smass;
    const double sI1 = b1->sinertia, sI2 = b2->sinertia;
    // Full velocities of both bodies, kinematic parts included, for restitution and friction.
    const double v1x = b1->velx + b1->kinvelx, v1y = b1->vely + b1->kinvely, w1 = b1->angvel + b1->kinangvel;
    const double v2x = b2->velx + b2->kinvelx, v2y = b2->vely + b2->kinvely, w2 = b2->angvel + b2->kinangvel;
    const double p1x = b1->posx, p1y = b1->posy, p2x = b2->posx, p2y = b2->posy;
    // Kept in locals: the contact records written below could alias the arbiter's fields as far
    // as the compiler knows, and would make it load them again for every contact.
    const double nX = nx, nY = ny;
    const double e = restitution, fd = dyn_fric, fs = stat_fric;
    const int32_t delay = kite::Config::arbiterExpirationDelay;
    const int32_t now = stamp;

    hc2 = false;
    bool first = true;
    KI_Contact* pre = &contacts;
    KI_IContact* ipre = &innards;
    for (KI_Contact* c = contacts.next; c;) {
        if (kite::Config::pastDelay(c->stamp, delay, now)) {
            c = c->next;
            unlinkContact_(pre, ipre);
            continue;
        }
        const bool act = c->stamp == now;
        if (act != c->active) {
            c->active = act;
            contacts.modified = true;
        }
        if (act) {
            KI_IContact* ci = c->inner;
            const double r2x = c->px - p2x, r2y = c->py - p2y;
            const double r1x = c->px - p1x, r1y = c->py - p1y;
            ci->r2x = r2x;
            ci->r2y = r2y;
            ci->r1x = r1x;
            ci->r1y = r1y;
            const double r2n = r2x * nX + r2y * nY;
            const double r1n = r1x * nX + r1y * nY;
            double d = r2n * r2n * sI2 + msum + r1n * r1n * sI1;
            ci->tMass = eps2 > d ? 0 : 1.0 / d;
            const double r2c = r2x * nY - r2y * nX;
            const double r1c = r1x * nY - r1y * nX;
            d = r2c * r2c * sI2 + msum + r1c * r1c * sI1;
            ci->nMass = eps2 > d ? 0 : 1.0 / d;
            // The lever-arm products of the solved contacts are these very products: kept by
            // position in the list now (swapped below with the contacts they belong to), they are
            // not worked out a second time.
            if (first) {
                c1 = ci;
                oc1 = c;
                first = false;
                rn1a = r1c;
                rt1a = r1n;
                rn1b = r2c;
                rt1b = r2n;
            } else {
                hc2 = true;
                c2 = ci;
                oc2 = c;
                rn2a = r1c;
                rt2a = r1n;
                rn2b = r2c;
                rt2b = r2n;
            }
            const double vrx = (v2x - w2 * r2y) - (v1x - w1 * r1y);
            const double vry = (v2y + w2 * r2x) - (v1y + w1 * r1x);
            c->elasticity = e;
            const double bounce = (vrx * nX + vry * nY) * e;
            ci->bounce = bounce > bounceMin ? 0 : bounce;
            const double tang = vry * nX - vrx * nY;
            ci->friction = tang * tang > sft2 ? fd : fs;
            ci->jnAcc *= ratio;
            ci->jtAcc *= ratio;
        }
        pre = c;
        ipre = c->inner;
        c = c->next;
    }
    bool usable = !first;
    if (hc2) {
        hpc2 = true;
        if (oc1->posOnly) {
            KI_IContact* t = c1;
            c1 = c2;
            c2 = t;
            KI_Contact* o = oc1;
            oc1 = oc2;
            oc2 = o;
            std::swap(rn1a, rn2a);
            std::swap(rt1a, rt2a);
            std::swap(rn1b, rn2b);
            std::swap(rt1b, rt2b);
            hc2 = false;
        } else if (oc2->posOnly) {
            hc2 = false;
        }
        usable = !oc1->posOnly;
    } else {
        hpc2 = false;
    }
    jrAcc *= ratio;
    if (usable) {
        k1x = (b2->kinvelx - b2->kinangvel * c1->r2y) - (b1->kinvelx - b1->kinangvel * c1->r1y);
        k1y = (b2->kinvely + b2->kinangvel * c1->r2x) - (b1->kinvely + b1->kinangvel * c1->r1x);
        if (hc2) {
            k2x = (b2->kinvelx - b2->kinangvel * c2->r2y) - (b1->kinvelx - b1->kinangvel * c2->r1y);
            k2y = (b2->kinvely + b2->kinangvel * c2->r2x) - (b1->kinvely + b1->kinangvel * c2->r1x);
            const double ra1 = rn1a, rb1 = rn1b, ra2 = rn2a, rb2 = rn2b;
            const double ka = ra1 * ra1 * sI1 + msum + rb1 * rb1 * sI2;
            const double kb = ra1 * ra2 * sI1 + msum + rb1 * rb2 * sI2;
            const double kc = ra2 * ra2 * sI1 + msum + rb2 * rb2 * sI2;
            kMassa = ka;
            kMassb = kb;
            kMassc = kc;
            const double det = ka * kc - kb * kb;
            if (kite::Config::illConditionedThreshold * det > ka * ka + 2 * kb * kb + kc * kc) {
                Ka = ka;
                Kb = kb;
                Kc = kc;
                if (std::isnan(det)) {
                    kMassa = kMassb = kMassc = 0;
                } else if (det == 0) {
                    kMassa = ka != 0 ? 1.0 / ka : 0;
                    kMassc = kc != 0 ? 1.0 / kc : 0;
                    kMassb = 0;
                } else {
                    const double id = 1.0 / det;
                    kMassa = kc * id;
                    kMassb = -kb * id;
                    kMassc = ka * id;
                }
            } else {
                // Nearly parallel lever arms: the deeper contact alone is solved for velocity.
                hc2 = false;
                if (oc1->dist > oc2->dist) {
                    KI_IContact* t = c1;
                    c1 = c2;
                    c2 = t;
                }
                oc2->active = false;
                contacts.modified = true;
            }
        }
    }
    surfacex = -(b1->svelx + b2->svelx);
    surfacey = -(b1->svely + b2->svely);
    rMass = sI1 + sI2;
    if (rMass != 0) rMass = 1.0 / rMass;
    if (!usable) active = false;
}

namespace {

// A pair of doubles solved lane by lane: each lane runs the same operations as the scalar code,
// so the results are the same bits, in about half the instructions.
using ColPair = double __attribute__((vector_size(16)));

// (-x, y) by flipping one sign bit: written as a pair built from -x and y, the compiler also
// blends the lanes.
inline ColPair colNegX(ColPair v) {
    using Bits = long long __attribute__((vector_size(16)));
    return reinterpret_cast<ColPair>(reinterpret_cast<Bits>(v) ^ Bits{std::numeric_limits<long long>::min(), 0});
}

// The lever arm turned a quarter (-y, x): a turn rate times it is the arm's velocity.
inline ColPair colPerp(double x, double y) { return colNegX(ColPair{y, x}); }

inline double colDot(ColPair a, ColPair b) {
    const ColPair m = a * b;
    return m[0] + m[1];
}

// A body's velocities back from the registers a visit kept them in.
inline void colPutVelocity(KI_Body* b, ColPair v, double w) {
    b->velx = v[0];
    b->vely = v[1];
    b->angvel = w;
}

}  // namespace

void KI_ColArbiter::warmStart() {
    KI_Body* a = b1;
    KI_Body* b = b2;
    // Both bodies' velocities stay in registers and are written back once, as in the velocity pass.
    ColPair av = {a->velx, a->vely}, bv = {b->velx, b->vely};
    double aw = a->angvel, bw = b->angvel;
    const ColPair n = {nx, ny}, t = colNegX(ColPair{ny, nx});
    const double im1 = a->imass, im2 = b->imass, ii1 = a->iinertia, ii2 = b->iinertia;
    for (int k = 0; k < (hc2 ? 2 : 1); ++k) {
        const KI_IContact* c = k == 0 ? c1 : c2;
        const ColPair j = n * c->jnAcc + t * c->jtAcc;
        av -= j * im1;
        aw -= (c->r1x * j[1] - c->r1y * j[0]) * ii1;
        bv += j * im2;
        bw += (c->r2x * j[1] - c->r2y * j[0]) * ii2;
    }
    bw += ii2 * jrAcc;
    aw -= ii1 * jrAcc;
    colPutVelocity(a, av, aw);
    colPutVelocity(b, bv, bw);
}

void KI_ColArbiter::applyImpulseVel() {
    KI_Body* a = b1;
    KI_Body* b = b2;
    // The two bodies' velocities stay in registers through the whole visit and are written back
    // once: the solves below read what the previous one wrote, and a round trip through memory
    // would sit on that chain.
    ColPair av = {a->velx, a->vely}, bv = {b->velx, b->vely};
    double aw = a->angvel, bw = b->angvel;
    const ColPair n = {nx, ny};
    const ColPair t = colNegX(ColPair{ny, nx});
    const double im1 = a->imass, im2 = b->imass, ii1 = a->iinertia, ii2 = b->iinertia;
    const ColPair k1 = {k1x, k1y};
    KI_IContact* const p = c1;
    const ColPair p1 = colPerp(p->r1x, p->r1y), p2 = colPerp(p->r2x, p->r2y);

    // An impulse j on b2 and -j on b1, with the angular parts given as lever-arm products.
    const auto push = [&](ColPair j, double wb, double wa) {
        bv += j * im2;
        bw += wb * ii2;
        av -= j * im1;
        aw -= wa * ii1;
    };
    // Friction at a contact, bounded by the normal impulse before this iteration's solve. The lever
    // products and the surface velocity are read where they are used: read ahead, they would be
    // held across the solves and spilled.
    const auto friction = [&](KI_IContact* c, ColPair k, ColPair r1p, ColPair r2p, const double& rta,
                              const double& rtb) {
        const ColPair vr = (bv + k + bw * r2p) - (av + aw * r1p);
        const double vt = colDot(vr, t) + surfacex;
        const double acc = c->jtAcc;
        double jt = acc - vt * c->tMass;
        const double jMax = c->friction * c->jnAcc;
        if (jt > jMax)
            jt = jMax;
        else if (-jMax > jt)
            jt = -jMax;
        const double d = jt - acc;
        c->jtAcc = jt;
        push(t * d, d * rtb, d * rta);
    };
    friction(p, k1, p1, p2, rt1a, rt1b);
    if (hc2) {
        KI_IContact* const c = c2;
        const ColPair c1p = colPerp(c->r1x, c->r1y), c2p = colPerp(c->r2x, c->r2y);
        const ColPair k2 = {k2x, k2y};
        friction(c, k2, c1p, c2p, rt2a, rt2b);

        // Both normal impulses at once: the first case of the complementarity problem that holds.
        const ColPair v1 = (bv + k1 + bw * p2) - (av + aw * p1);
        const ColPair v2 = (bv + k2 + bw * c2p) - (av + aw * c1p);
        const double vn1 = colDot(v1, n) + surfacey + p->bounce;
        const double vn2 = colDot(v2, n) + surfacey + c->bounce;
        const double j1 = p->jnAcc, j2 = c->jnAcc;
        const double q1 = vn1 - (Ka * j1 + Kb * j2);
        const double q2 = vn2 - (Kb * j1 + Kc * j2);
        double x1 = -(kMassa * q1 + kMassb * q2);
        double x2 = -(kMassb * q1 + kMassc * q2);
        bool solved = true;
        if (!(x1 >= 0 && x2 >= 0)) {
            x1 = -q1 * p->nMass;
            x2 = 0;
            if (!(x1 >= 0 && x1 * Kb + q2 >= 0)) {
                x1 = 0;
                x2 = -q2 * c->nMass;
                if (!(x2 >= 0 && x2 * Kb + q1 >= 0)) {
                    if (q1 >= 0 && q2 >= 0)
                        x2 = 0;
                    else
                        solved = false;
                }
            }
        }
        if (solved) {
            const double d1 = x1 - j1, d2 = x2 - j2;
            p->jnAcc = x1;
            c->jnAcc = x2;
            push(n * (d1 + d2), d1 * rn1b + d2 * rn2b, d1 * rn1a + d2 * rn2a);
        }
    } else {
        if (radius != 0) {
            double jr = jrAcc - (bw - aw) * rMass;
            const double jrMax = rfric * p->jnAcc;
            if (jr > jrMax)
                jr = jrMax;
            else if (-jrMax > jr)
                jr = -jrMax;
            const double d = jr - jrAcc;
            jrAcc = jr;
            bw += d * ii2;
            aw -= d * ii1;
        }
        const ColPair vr = (bv + k1 + bw * p2) - (av + aw * p1);
        const double acc = p->jnAcc;
        double jn = acc - (colDot(vr, n) + p->bounce + surfacey) * p->nMass;
        if (jn < 0) jn = 0;
        const double d = jn - acc;
        p->jnAcc = jn;
        push(n * d, d * rn1b, d * rn1a);
    }
    colPutVelocity(a, av, aw);
    colPutVelocity(b, bv, bw);
}

namespace {

// Turns a body by dr: exact sine and cosine for larger turns, the second-order series below.
// The position solves move both bodies before turning either, so little is live across the call
// to sine and cosine on the rare large turn.
inline void colTurn(KI_Body* b, double dr) {
    b->rot += dr;
    if (dr * dr > 0.0001) {
        b->axisx = std::sin(b->rot);
        b->axisy = std::cos(b->rot);
    } else {
        const double d2 = dr * dr;
        const double p = 1 - d2 * 0.5;
        const double m = 1 - d2 * d2 * 0.125;
        const double ax = b->axisx, ay = b->axisy;
        b->axisx = (ay * dr + ax * p) * m;
        b->axisy = (ay * p - ax * dr) * m;
    }
}

// Turns both bodies of a position solve: when both turns are small, the two series run as the
// lanes of pairs; otherwise each body goes through colTurn.
inline void colTurnBoth(KI_Body* a, KI_Body* b, double dra, double drb) {
    const ColPair dr = {dra, drb};
    const ColPair d2 = dr * dr;
    if (d2[0] > 0.0001 || d2[1] > 0.0001) {
        colTurn(a, dra);
        colTurn(b, drb);
        return;
    }
    a->rot += dra;
    b->rot += drb;
    const ColPair p = 1 - d2 * 0.5;
    const ColPair m = 1 - d2 * d2 * 0.125;
    const ColPair ax = {a->axisx, b->axisx}, ay = {a->axisy, b->axisy};
    const ColPair nax = (ay * dr + ax * p) * m;
    const ColPair nay = (ay * p - ax * dr) * m;
    a->axisx = nax[0];
    a->axisy = nay[0];
    b->axisx = nax[1];
    b->axisy = nay[1];
}

inline void colWorldPoint(const KI_Body* b, double lx, double ly, double& x, double& y) {
    x = b->posx + b->axisy * lx - b->axisx * ly;
    y = b->posy + b->axisx * lx + b->axisy * ly;
}

}  // namespace

void KI_ColArbiter::applyImpulsePosPair_() {
    KI_Body* a = b1;
    KI_Body* b = b2;
    const double slop = kite::Config::collisionSlop;
    const double sI1 = a->sinertia, sI2 = b->sinertia;
    double p1x, p1y, p2x, p2y;
    colWorldPoint(a, c1->lr1x, c1->lr1y, p1x, p1y);
    colWorldPoint(b, c1->lr2x, c1->lr2y, p2x, p2y);
    double dx = p2x - p1x, dy = p2y - p1y;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double err = len - (radius - slop);
    double test = err;
    if (dx * nx + dy * ny < 0) {
        dx = -dx;
        dy = -dy;
        test = err - radius;
    }
    if (!(test < 0)) return;
    const double eps = kite::Config::epsilon;
    if (len < eps) {
        // Coincident points give no direction: nudge one body so the next pass has one.
        if (a->smass == 0)
            b->posx += eps * 10;
        else
            a->posx += eps * 10;
        return;
    }
    const double ux = dx / len, uy = dy / len;
    const double mx = (p1x + p2x) * 0.5, my = (p1y + p2y) * 0.5;
    const double rn1 = (mx - a->posx) * uy - (my - a->posy) * ux;
    const double rn2 = (mx - b->posx) * uy - (my - b->posy) * ux;
    const double K = rn1 * rn1 * sI1 + rn2 * rn2 * sI2 + b->smass + a->smass;
    if (K == 0) return;
    const double j = -(err * biasCoef) / K;
    const double dra = -(rn1 * a->iinertia * j), drb = rn2 * b->iinertia * j;
    a->posx -= j * ux * a->imass;
    a->posy -= j * uy * a->imass;
    b->posx += j * ux * b->imass;
    b->posy += j * uy * b->imass;
    colTurn(a, dra);
    colTurn(b, drb);
}

void KI_ColArbiter::applyImpulsePos() {
    // The point pair has a routine of its own: inlined here, its loads would be made ahead of the
    // branch on every visit of the reference-line case.
    if (ptype == 2) {
        applyImpulsePosPair_();
        return;
    }
    KI_Body* a = b1;
    KI_Body* b = b2;
    const double slop = kite::Config::collisionSlop;
    KI_Body* R = ptype == 0 ? a : b;
    KI_Body* I = ptype == 0 ? b : a;
    // The reference body's axis as the pair (cos, sin) and its quarter turn (-sin, cos): a local
    // vector turned into the world is the first times its x plus the second times its y.
    const ColPair rAxis = {R->axisy, R->axisx}, rAxisPerp = colNegX(ColPair{R->axisx, R->axisy});
    const ColPair iAxis = {I->axisy, I->axisx}, iAxisPerp = colNegX(ColPair{I->axisx, I->axisy});
    const ColPair iPos = {I->posx, I->posy};
    const ColPair nr = rAxis * lnormx + rAxisPerp * lnormy;
    const double proj = colDot(nr, ColPair{R->posx, R->posy}) + lproj;
    const ColPair p1 = (iPos + iAxis * c1->lr1x) + iAxisPerp * c1->lr1y;
    const double err1 = colDot(nr, p1) - proj - radius + slop;
    ColPair p2 = {0, 0};
    double err2 = 0;
    if (hpc2) {
        p2 = (iPos + iAxis * c2->lr1x) + iAxisPerp * c2->lr1y;
        err2 = colDot(nr, p2) - proj - radius + slop;
    }
    if (!(err1 < 0 || err2 < 0)) return;
    const double sI1 = a->sinertia, sI2 = b->sinertia;
    // (my, mx): the normal from a to b with its lanes swapped, so a lever arm's cross product
    // with it is one product and one difference of lanes.
    ColPair m = {nr[1], nr[0]};
    if (rev) m = -m;
    const ColPair mn = {m[1], m[0]};
    const ColPair aPos = {a->posx, a->posy}, bPos = {b->posx, b->posy};
    const ColPair ta1 = (p1 - aPos) * m, tb1 = (p1 - bPos) * m;
    const double ra1 = ta1[0] - ta1[1];
    const double rb1 = tb1[0] - tb1[1];
    if (!hpc2) {
        const double K = rb1 * rb1 * sI2 + b->smass + a->smass + ra1 * ra1 * sI1;
        if (K == 0) return;
        const double j = -(err1 * biasCoef) / K;
        const ColPair jm = mn * j;
        const ColPair aNew = aPos - jm * a->imass, bNew = bPos + jm * b->imass;
        a->posx = aNew[0];
        a->posy = aNew[1];
        b->posx = bNew[0];
        b->posy = bNew[1];
        colTurnBoth(a, b, -(ra1 * a->iinertia * j), rb1 * b->iinertia * j);
        return;
    }
    const double msum = a->smass + b->smass;
    const ColPair ta2 = (p2 - aPos) * m, tb2 = (p2 - bPos) * m;
    const double ra2 = ta2[0] - ta2[1];
    const double rb2 = tb2[0] - tb2[1];
    const double ka = ra1 * ra1 * sI1 + msum + rb1 * rb1 * sI2;
    const double kb = ra1 * ra2 * sI1 + msum + rb1 * rb2 * sI2;
    const double kc = ra2 * ra2 * sI1 + msum + rb2 * rb2 * sI2;
    kMassa = ka;
    kMassb = kb;
    kMassc = kc;
    const double e1 = err1 * biasCoef, e2 = err2 * biasCoef;
    const double det = ka * kc - kb * kb;
    if (std::isnan(det)) return;
    double x1, x2;
    if (det == 0) {
        x1 = ka != 0 ? -e1 / ka : 0;
        x2 = kc != 0 ? -e2 / kc : 0;
    } else {
        x1 = (kc * -e1 - kb * -e2) / det;
        x2 = (ka * -e2 - kb * -e1) / det;
    }
    if (!(x1 >= 0 && x2 >= 0)) {
        x1 = -e1 / ka;
        x2 = 0;
        if (!(x1 >= 0 && x1 * kb + e2 >= 0)) {
            x1 = 0;
            x2 = -e2 / kc;
            if (!(x2 >= 0 && x2 * kb + e1 >= 0)) return;
        }
    }
    const ColPair Jm = mn * (x1 + x2);
    const ColPair aNew = aPos - Jm * a->imass, bNew = bPos + Jm * b->imass;
    a->posx = aNew[0];
    a->posy = aNew[1];
    b->posx = bNew[0];
    b->posy = bNew[1];
    // The inverse inertias are read here, after the stores: held across the block solve, they
    // would be spilled.
    colTurnBoth(a, b, -(x1 * ra1 + x2 * ra2) * a->iinertia, (x1 * rb1 + x2 * rb2) * b->iinertia);
}

namespace {

// The arbiter addresses are known ahead, so the lines a pass reads of the records several places
// on (a bit per line in Lines), then, once those have arrived, the bodies and the contacts' lines
// (a bit per line in ContactLines) of a record a few places on are asked for early.
template <unsigned Lines, unsigned ContactLines, typename F>
inline void colSolveAll(KI_ColArbiter* const* arbs, size_t count, F&& visit) {
    constexpr size_t kAhead = 8;
    constexpr size_t kDepsAhead = 3;
    const auto fetch = [](const KI_ColArbiter* a) {
        for (unsigned k = 0; k < 8; ++k)
            if (Lines & (1u << k)) __builtin_prefetch(reinterpret_cast<const char*>(a) + 64 * k);
    };
    const auto fetchDeps = [](const KI_ColArbiter* a) {
        __builtin_prefetch(a->b1);
        __builtin_prefetch(a->b2);
        for (unsigned k = 0; k < 2; ++k) {
            if (!(ContactLines & (1u << k))) continue;
            __builtin_prefetch(reinterpret_cast<const char*>(a->c1) + 64 * k);
            __builtin_prefetch(reinterpret_cast<const char*>(a->c2) + 64 * k);
        }
    };
    for (size_t i = 0; i < count && i < kAhead; ++i) fetch(arbs[i]);
    for (size_t i = 0; i < count && i < kDepsAhead; ++i) fetchDeps(arbs[i]);
    // The walk up to the last record that is asked for ahead tests no bounds; the tail then does.
    size_t i = 0;
    for (; i + kAhead < count; ++i) {
        fetch(arbs[i + kAhead]);
        fetchDeps(arbs[i + kDepsAhead]);
        visit(arbs[i]);
    }
    for (; i < count; ++i) {
        if (i + kDepsAhead < count) fetchDeps(arbs[i + kDepsAhead]);
        visit(arbs[i]);
    }
}

}  // namespace

void KI_ColArbiter::applyImpulsesVel(KI_ColArbiter* const* arbs, size_t count) {
    colSolveAll<0b111101, 0b11>(arbs, count, [](KI_ColArbiter* a) { a->applyImpulseVel(); });
}

[[gnu::flatten]] void KI_ColArbiter::applyImpulsesPos(KI_ColArbiter* const* arbs, size_t count) {
    colSolveAll<0b001101, 0b10>(arbs, count, [](KI_ColArbiter* a) { a->applyImpulsePos(); });
}

void KI_ColArbiter::warmStarts(KI_ColArbiter* const* arbs, size_t count) {
    colSolveAll<0b101101, 0b11>(arbs, count, [](KI_ColArbiter* a) { a->warmStart(); });
}

}  // namespace kite_impl::dynamics
