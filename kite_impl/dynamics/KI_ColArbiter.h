// The collision arbiter of a shape pair with its contact records, as far as contact generation
// reads and writes them: the manifold's normal and reference features, and one or two contacts
// found again by a small identifier from step to step. Contact records are pooled.
#pragma once

#include <cstdint>

#include "kite_impl/dynamics/KI_Arbiter.h"

namespace kite_impl::shape {
struct KI_Edge;
struct KI_Shape;
}  // namespace kite_impl::shape

namespace kite_impl::dynamics {

struct KI_ColArbiter;

// Inner record of a contact: accumulated impulses and body-local anchors. Also a list head.
struct KI_IContact {
    double jnAcc = 0.0;
    double jtAcc = 0.0;
    double lr1x = 0.0;
    double lr1y = 0.0;
    double lr2x = 0.0;
    double lr2y = 0.0;
    bool _inuse = false;
    KI_IContact* next = nullptr;
    bool modified = false;
    int32_t length = 0;

    // Called on a list head: links o at the front.
    KI_IContact* add(KI_IContact* o);
};

// One contact point; also the head of an arbiter's contact list.
struct KI_Contact {
    double px = 0.0;
    double py = 0.0;
    double dist = 0.0;
    int32_t hash = 0;
    bool fresh = false;
    bool posOnly = false;
    int32_t stamp = 0;
    KI_ColArbiter* arbiter = nullptr;
    KI_IContact* inner = nullptr;
    bool _inuse = false;
    KI_Contact* next = nullptr;
    bool modified = false;
    int32_t length = 0;

    static inline KI_Contact* ki_pool = nullptr;

    // The pool's first record, or a new one with a new inner record.
    [[nodiscard]] static KI_Contact* take();
};

struct KI_ColArbiter : KI_Arbiter {
    int32_t stamp = 0;
    shape::KI_Shape* s1 = nullptr;
    shape::KI_Shape* s2 = nullptr;
    KI_Contact contacts;
    KI_IContact innards;
    double nx = 0.0;
    double ny = 0.0;
    int32_t ptype = 0;
    double lnormx = 0.0;
    double lnormy = 0.0;
    double lproj = 0.0;
    double radius = 0.0;
    bool rev = false;
    shape::KI_Edge* __ref_edge1 = nullptr;
    shape::KI_Edge* __ref_edge2 = nullptr;
    int32_t __ref_vertex = 0;
    double jrAcc = 0.0;

    KI_ColArbiter() = default;
    // Contact records go back to their pool with the arbiter.
    ~KI_ColArbiter();
    KI_ColArbiter(const KI_ColArbiter&) = delete;
    KI_ColArbiter& operator=(const KI_ColArbiter&) = delete;

    // The contact of identifier h: found again (fresh cleared) or taken and linked in.
    KI_Contact* contactFor(int32_t h);
};

}  // namespace kite_impl::dynamics
