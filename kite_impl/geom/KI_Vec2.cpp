#include "kite_impl/geom/KI_Vec2.h"

#include "kite/geom/Vec2.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace kite_impl::geom {

KI_Vec2* KI_Vec2::get(double x, double y, bool immutable) {
    KI_Vec2* v = ki_pool;
    if (v) {
        ki_pool = v->next;
        v->next = nullptr;
        v->ki_pooled = false;
    } else {
        v = new KI_Vec2();
    }
    v->weak = false;
    v->_immutable = immutable;
    v->x = x;
    v->y = y;
    return v;
}

void KI_Vec2::free(KI_Vec2* v) {
    if (v->ki_pooled) throw runtime::Exception("KI_Vec2 freed twice");
    if (v->outer) {
        v->outer->ki_inner = nullptr;
        v->outer = nullptr;
    }
    v->ki_view = nullptr;
    v->_isimmutable = nullptr;
    v->_validate = nullptr;
    v->_invalidate = nullptr;
    v->next = ki_pool;
    v->ki_pooled = true;
    ki_pool = v;
}

void KI_Vec2::validate() {
    if (_validate) _validate();
}

void KI_Vec2::invalidate() {
    if (_invalidate) _invalidate(this);
}

runtime::Ref<kite::geom::Vec2> KI_Vec2::wrapper() {
    if (outer) return runtime::Ref<kite::geom::Vec2>(outer);
    auto view = runtime::make<kite::geom::Vec2>();
    free(view->ki_inner);
    view->bindView(this);
    ki_view = view;
    return view;
}

KI_Vec2* KI_Vec2::add(KI_Vec2* o) {
    o->_inuse = true;
    o->next = next;
    next = o;
    ++length;
    modified = true;
    return o;
}

KI_Vec2* KI_Vec2::insert(KI_Vec2* cur, KI_Vec2* o) {
    o->_inuse = true;
    if (!cur) {
        o->next = next;
        next = o;
    } else {
        o->next = cur->next;
        cur->next = o;
    }
    ++length;
    modified = true;
    pushmod = true;
    return o;
}

KI_Vec2* KI_Vec2::erase(KI_Vec2* pre) {
    KI_Vec2* old = pre ? pre->next : next;
    if (!old) throw runtime::Exception("Cannot erase past the end of a vertex list");
    KI_Vec2* ret = old->next;
    if (pre)
        pre->next = ret;
    else
        next = ret;
    old->_inuse = false;
    --length;
    modified = true;
    pushmod = true;
    return ret;
}

KI_Vec2* KI_Vec2::iterator_at(int32_t index) const {
    KI_Vec2* cur = next;
    while (index > 0 && cur) {
        cur = cur->next;
        --index;
    }
    return cur;
}

void KI_Vec2::reverse() {
    KI_Vec2* prev = nullptr;
    KI_Vec2* cur = next;
    while (cur) {
        KI_Vec2* nx = cur->next;
        cur->next = prev;
        prev = cur;
        cur = nx;
    }
    next = prev;
    modified = true;
    pushmod = true;
}

std::string KI_Vec2::toString() const {
    return "{ x: " + runtime::formatFloat(x) + " y: " + runtime::formatFloat(y) + " }";
}

}  // namespace kite_impl::geom
