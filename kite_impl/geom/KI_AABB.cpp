#include "kite_impl/geom/KI_AABB.h"

#include <algorithm>

#include "kite/geom/AABB.h"
#include "kite/geom/Vec2.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "kite_impl/util/KI_PubPool.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace kite_impl::geom {

KI_AABB* KI_AABB::get(double minx, double miny, double maxx, double maxy) {
    KI_AABB* box = ki_pool;
    if (box) {
        ki_pool = box->next;
        box->next = nullptr;
        box->ki_pooled = false;
    } else {
        box = new KI_AABB();
    }
    box->minx = minx;
    box->miny = miny;
    box->maxx = maxx;
    box->maxy = maxy;
    return box;
}

void KI_AABB::free(KI_AABB* box) {
    if (box->ki_pooled) throw runtime::Exception("KI_AABB freed twice");
    if (box->outer) {
        box->outer->ki_inner = nullptr;
        box->outer = nullptr;
    }
    // A corner view outliving its box must not call back into a pooled (later reused) box.
    for (auto* wrap : {&box->wrap_max, &box->wrap_min}) {
        if (*wrap && (*wrap)->ki_inner) {
            (*wrap)->ki_inner->_validate = nullptr;
            (*wrap)->ki_inner->_invalidate = nullptr;
        }
        *wrap = nullptr;
    }
    box->_invalidate = nullptr;
    box->_validate = nullptr;
    // A box reused as a user's box must not stay read-only because an engine box was.
    box->_immutable = false;
    box->next = ki_pool;
    box->ki_pooled = true;
    ki_pool = box;
}

kite::geom::Vec2* KI_AABB::corner_(runtime::Ref<kite::geom::Vec2>& wrap, double x, double y, bool isMax) {
    if (wrap) return wrap.get();
    using kite_impl::util::KI_PubPool;
    runtime::Ref<kite::geom::Vec2> v = KI_PubPool::take(KI_PubPool::poolVec2);
    if (!v) v = runtime::make<kite::geom::Vec2>();
    KI_Vec2* r = v->ki_inner;
    if (!r) {
        r = KI_Vec2::get(x, y, false);
        v->ki_inner = r;
        v->ki_ownsInner = true;
        r->outer = v.get();
    } else {
        r->validate();
        if (r->x != x || r->y != y) {
            r->x = x;
            r->y = y;
            r->invalidate();
        }
    }
    r->weak = false;
    wrap = v;
    r->_inuse = true;
    if (_immutable)
        r->_immutable = true;
    else if (isMax)
        r->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_AABB::mod_max>(this);
    else
        r->_invalidate = util::KI_Hook<void(KI_Vec2*)>::of<&KI_AABB::mod_min>(this);
    if (isMax)
        r->_validate = util::KI_Hook<void()>::of<&KI_AABB::dom_max>(this);
    else
        r->_validate = util::KI_Hook<void()>::of<&KI_AABB::dom_min>(this);
    return v.get();
}

kite::geom::Vec2* KI_AABB::getmin() { return corner_(wrap_min, minx, miny, false); }
kite::geom::Vec2* KI_AABB::getmax() { return corner_(wrap_max, maxx, maxy, true); }

void KI_AABB::dom_min() {
    if (_validate) _validate();
    KI_Vec2* r = wrap_min ? wrap_min->ki_inner : nullptr;
    if (!r) return;
    r->x = minx;
    r->y = miny;
}

void KI_AABB::dom_max() {
    if (_validate) _validate();
    KI_Vec2* r = wrap_max ? wrap_max->ki_inner : nullptr;
    if (!r) return;
    r->x = maxx;
    r->y = maxy;
}

void KI_AABB::mod_min(KI_Vec2* v) {
    if (v->x == minx && v->y == miny) return;
    minx = v->x;
    miny = v->y;
    if (_invalidate) _invalidate(this);
}

void KI_AABB::mod_max(KI_Vec2* v) {
    if (v->x == maxx && v->y == maxy) return;
    maxx = v->x;
    maxy = v->y;
    if (_invalidate) _invalidate(this);
}

void KI_AABB::combine(const KI_AABB& a, const KI_AABB& b, KI_AABB& c) {
    c.minx = std::min(a.minx, b.minx);
    c.miny = std::min(a.miny, b.miny);
    c.maxx = std::max(a.maxx, b.maxx);
    c.maxy = std::max(a.maxy, b.maxy);
}

std::string KI_AABB::toString() const {
    return "{ x: " + runtime::formatFloat(minx) + " y: " + runtime::formatFloat(miny) +
           " w: " + runtime::formatFloat(maxx - minx) + " h: " + runtime::formatFloat(maxy - miny) + " }";
}

}  // namespace kite_impl::geom
