// The collision arbiter of two solid shapes: the mixed material values, the contact records (one
// or two, found again by a small identifier from step to step so their impulses warm-start the
// next step), the manifold geometry the contact generation writes, and the solver state of at
// most two contacts plus rolling friction. The space's step drives it through the phases named
// below (pre-step, warm start, velocity and position iterations). Arbiters and contacts are pooled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kite_impl/dynamics/KI_Arbiter.h"

namespace kite::dynamics {
class CollisionArbiter;
class Contact;
}  // namespace kite::dynamics
namespace kite_impl::shape {
struct KI_Edge;
struct KI_Shape;
}  // namespace kite_impl::shape

namespace kite_impl::dynamics {

struct KI_ColArbiter;

// Solver data of one contact, paired for life with its KI_Contact. Also a list head. A pooled
// record starts a cache line: the velocity pass reads both of its lines, the position pass the
// second only (the local points), and the pre-step writes both.
struct KI_IContact {
    double r1x = 0.0;
    double r1y = 0.0;
    double r2x = 0.0;
    double r2y = 0.0;
    double nMass = 0.0;
    double tMass = 0.0;
    double bounce = 0.0;
    double friction = 0.0;
    double jnAcc = 0.0;
    double jtAcc = 0.0;
    double lr1x = 0.0;
    double lr1y = 0.0;
    double lr2x = 0.0;
    double lr2y = 0.0;
    KI_IContact* next = nullptr;
    bool _inuse = false;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;

    // Called on a list head: links o at the front.
    KI_IContact* add(KI_IContact* o);
    // Called on a list head: unlinks the element after pre (the first when pre is the head).
    void unlinkAfter(KI_IContact* pre);
};

// One contact point; also the head of an arbiter's contact list. A pooled record follows its
// inner record in one block, on the next line: what the contact generation and the pre-step
// read and write at every step comes first and fills that line.
struct KI_Contact {
    double px = 0.0;
    double py = 0.0;
    double dist = 0.0;
    double elasticity = 0.0;
    KI_IContact* inner = nullptr;
    KI_Contact* next = nullptr;
    int32_t stamp = 0;
    int32_t hash = 0;
    bool active = false;
    bool posOnly = false;
    bool fresh = false;
    bool _inuse = false;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;
    kite::dynamics::Contact* outer = nullptr;
    KI_ColArbiter* arbiter = nullptr;

    static inline KI_Contact* ki_pool = nullptr;
    static inline bool internal = false;

    // The pool's first record, or a new one with a new inner record.
    [[nodiscard]] static KI_Contact* take();
    // Asks for a pooled contact's line and its inner record's two (the lines just before it)
    // without reading the record, as a walk does for a contact it reaches soon.
    static void prefetchPooled(const KI_Contact* c) {
        const auto* p = reinterpret_cast<const char*>(c);
        __builtin_prefetch(p);
        __builtin_prefetch(p - 64, 1);
        __builtin_prefetch(p - 128, 1);
    }
    // The public view, made on first use and kept with the record.
    [[nodiscard]] runtime::Ref<kite::dynamics::Contact> wrapper();
    // Called on a list head: unlinks the first element.
    void pop();
};

// Aligned to a cache line so the solver's fields fall on known lines: line 0 holds the base
// record's bodies; the position pass reads line 2 and writes line 3 (the block solve), warm start
// reads lines 2, 3 and 5, the velocity pass lines 2 to 5 (and 6 with rolling friction); the
// pre-step and the contact generation write these and read lines 6 and 7.
struct alignas(64) KI_ColArbiter : KI_Arbiter {
    KI_ColArbiter* next = nullptr;
    // Line 2: the contacts and the position pass's manifold geometry.
    alignas(64) KI_IContact* c1 = nullptr;
    KI_IContact* c2 = nullptr;
    bool hc2 = false;
    bool hpc2 = false;
    bool rev = false;
    int32_t ptype = 0;
    double radius = 0.0;
    double biasCoef = 0.0;
    double lnormx = 0.0;
    double lnormy = 0.0;
    double lproj = 0.0;
    // Lines 3 to 5: the velocity pass (the position pass also keeps its last block solve in kMass).
    double kMassa = 0.0;
    double kMassb = 0.0;
    double kMassc = 0.0;
    double Ka = 0.0;
    double Kb = 0.0;
    double Kc = 0.0;
    double nx = 0.0;
    double ny = 0.0;
    double rn1a = 0.0;
    double rt1a = 0.0;
    double rn1b = 0.0;
    double rt1b = 0.0;
    double rn2a = 0.0;
    double rt2a = 0.0;
    double rn2b = 0.0;
    double rt2b = 0.0;
    double k1x = 0.0;
    double k1y = 0.0;
    double k2x = 0.0;
    double k2y = 0.0;
    double surfacex = 0.0;
    double surfacey = 0.0;
    double rMass = 0.0;
    double jrAcc = 0.0;
    // Line 6: the pre-step's materials and chosen contacts.
    double rfric = 0.0;
    double dyn_fric = 0.0;
    double stat_fric = 0.0;
    double restitution = 0.0;
    double pre_dt = -1.0;
    KI_Contact* oc1 = nullptr;
    KI_Contact* oc2 = nullptr;
    bool userdef_dyn_fric = false;
    bool userdef_stat_fric = false;
    bool userdef_restitution = false;
    bool userdef_rfric = false;
    bool stat = false;
    // Line 7 on: the rest, then the list heads (the contacts' head next to the shapes).
    shape::KI_Shape* s1 = nullptr;
    shape::KI_Shape* s2 = nullptr;
    shape::KI_Edge* __ref_edge1 = nullptr;
    shape::KI_Edge* __ref_edge2 = nullptr;
    kite::dynamics::CollisionArbiter* outer_zn = nullptr;
    int32_t __ref_vertex = 0;
    KI_Contact contacts;
    KI_IContact innards;

    static inline KI_ColArbiter* ki_pool = nullptr;

    KI_ColArbiter() {
        type = COL;
        colarb = this;
    }
    // Contact records go back to their pool with the arbiter.
    ~KI_ColArbiter();
    KI_ColArbiter(const KI_ColArbiter&) = delete;
    KI_ColArbiter& operator=(const KI_ColArbiter&) = delete;

    // The contact of identifier h: found again (fresh cleared) or taken and linked in. The search
    // is inline: the contact generation asks for every point of every touching pair at every step.
    KI_Contact* contactFor(int32_t h) {
        for (KI_Contact* c = contacts.next; c; c = c->next) {
            if (c->hash == h) {
                c->fresh = false;
                return c;
            }
        }
        return newContact_(h);
    }
    // The contact generation's full record of one point.
    KI_Contact* recordContact(double x, double y, double normx, double normy, double d, int32_t h, bool p);

    // Mixed material values of s1 and s2, each unless the user fixed it.
    void combineMaterials();
    // Drops expired contacts and chooses the solved ones (c1/oc1, c2/oc2, hc2, hpc2). False when
    // no contact is usable for the velocity solve.
    bool pruneContacts();
    // Everything the iterations need for this step; clears `active` when no contact is usable.
    void preStep(double dt);
    void warmStart();
    void applyImpulseVel();
    // Hidden, so the position pass's walk inlines it: in position-independent code a function of
    // default visibility may be replaced at link time and is never inlined.
    [[gnu::visibility("hidden")]] void applyImpulsePos();
    // One iteration over the arbiters of a pass, in array order.
    static void applyImpulsesVel(KI_ColArbiter* const* arbs, size_t count);
    static void applyImpulsesPos(KI_ColArbiter* const* arbs, size_t count);
    static void warmStarts(KI_ColArbiter* const* arbs, size_t count);
    // Every contact back to its pool (retirement).
    void releaseContacts();

private:
    void unlinkContact_(KI_Contact* pre, KI_IContact* ipre);
    KI_Contact* newContact_(int32_t h);
    // The position pass's point-pair case, kept out of line.
    [[gnu::noinline]] void applyImpulsePosPair_();
};

}  // namespace kite_impl::dynamics
