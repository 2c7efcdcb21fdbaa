#include "kite_impl/util/KI_MixVec2List.h"

#include <string>

#include "kite/geom/Vec2.h"
#include "kite_impl/KI_Handles.h"
#include "kite_impl/geom/KI_Vec2.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

// The ring and the cursor are read by name through the list, as its own reads reach them; they are
// never written by name, and a view is made over a ring only by the polygon that owns it.
RUNTIME_REGISTER_CLASS(kite_impl::util::KI_MixVec2List, "kite_impl.util.KI_MixVec2List", kite::geom::Vec2List) {
    using L = kite_impl::util::KI_MixVec2List;
    using kite_impl::geom::KI_Vec2;
    c.field("inner", [](L& l) {
        return kite_impl::handleValue<KI_Vec2>([s = runtime::Ref<L>(&l)] { return s->inner; }, nullptr);
    });
    c.field("_length", &L::_length).field("zip_length", &L::zip_length);
    c.field("at_ite", [](L& l) {
        return kite_impl::handleValue<KI_Vec2>([s = runtime::Ref<L>(&l)] { return s->at_ite; }, nullptr);
    });
    c.field("at_index", &L::at_index);
    c.inherits({"ki_gl", "ki_vm", "at", "push"});
}

namespace kite_impl::util {

using geom::KI_Vec2;

runtime::Ref<KI_MixVec2List> KI_MixVec2List::get(KI_Vec2* list, bool immutable) {
    auto m = runtime::make<KI_MixVec2List>();
    m->inner = list;
    m->ki_inner->immutable = immutable;
    return m;
}

void KI_MixVec2List::ki_vm() {
    ki_inner->validate();
    followRing_();
}

void KI_MixVec2List::followRing_() {
    if (!inner) runtime::throwNullReference();  // a list made by name views no ring
    if (inner->modified) {
        zip_length = true;
        _length = 0;
        at_ite = nullptr;
        // Seen: reads after this one keep their cursor instead of walking from the head again.
        inner->modified = false;
        inner->pushmod = false;
    }
}

int32_t KI_MixVec2List::ki_gl() {
    ki_vm();
    return count_();
}

int32_t KI_MixVec2List::count_() {
    if (!zip_length) return _length;
    _length = 0;
    for (KI_Vec2* v = inner->next; v; v = v->next) ++_length;
    zip_length = false;
    return _length;
}

runtime::Ref<kite::geom::Vec2> KI_MixVec2List::at(int32_t index) {
    ki_vm();
    const int32_t len = ki_gl();
    if (index < 0 || index >= len) throwIndex(index, len);
    if (ki_inner->reverse_flag) index = len - index - 1;
    if (index < at_index || !at_ite) {
        at_index = 0;
        at_ite = inner->next;
    }
    while (at_ite && at_index != index) {
        ++at_index;
        at_ite = at_ite->next;
    }
    // A count or cursor position written by name can send the walk past the end of the ring.
    if (!at_ite) throw runtime::Exception("List length does not match its ring");
    return at_ite->wrapper();
}

bool KI_MixVec2List::has(kite::geom::Vec2* vec) {
    ki_vm();
    if (!vec || !vec->ki_inner) return false;
    for (KI_Vec2* v = inner->next; v; v = v->next)
        if (v == vec->ki_inner) return true;
    return false;
}

bool KI_MixVec2List::push(kite::geom::Vec2* vec) { return insert_(vec, true); }

bool KI_MixVec2List::unshift(kite::geom::Vec2* vec) { return insert_(vec, false); }

bool KI_MixVec2List::insert_(kite::geom::Vec2* vec, bool atEnd) {
    if (!vec || !vec->ki_inner)
        throw runtime::Exception(std::string("Cannot ") + (atEnd ? "push" : "unshift") + " a null or disposed Vec2");
    ki_inner->modify_test();
    // No validation: an insertion reads no element, and the owner's would cost a walk of the ring
    // for every vertex pushed (a polygon examines its winding); the next read validates.
    followRing_();
    if (ki_inner->adder && !ki_inner->adder(vec)) return false;
    KI_Vec2* rec = vec->ki_inner;
    const int32_t len = count_();
    // The view reads the ring backwards while reverse_flag is set: its end is the ring's head.
    if (atEnd == ki_inner->reverse_flag) {
        inner->add(rec);
        at_index = 0;
    } else {
        // The cursor stands on the last element after a push at the end: the next push starts there.
        KI_Vec2* last = len == 0 ? nullptr : (at_ite && at_index == len - 1 ? at_ite : inner->iterator_at(len - 1));
        inner->insert(last, rec);
        at_index = len;
    }
    // This insertion is known, so the count and the cursor (now on the new element) stay good:
    // building a ring by pushes costs one step a push. A hook that changes the ring below raises
    // its flag again, and the next read drops both.
    at_ite = rec;
    _length = len + 1;
    zip_length = false;
    inner->modified = false;
    inner->pushmod = false;
    vec->ki_ownsInner = false;
    vec->ki_inner->ki_view = runtime::Ref<kite::geom::Vec2>(vec);  // the vertex's one view from now on
    ki_inner->invalidate();
    if (ki_inner->post_adder) ki_inner->post_adder(vec);
    return true;
}

runtime::Ref<kite::geom::Vec2> KI_MixVec2List::pop() { return take_(true); }

runtime::Ref<kite::geom::Vec2> KI_MixVec2List::shift() { return take_(false); }

runtime::Ref<kite::geom::Vec2> KI_MixVec2List::take_(bool atEnd) {
    ki_inner->modify_test();
    // Validation first: it may turn the ring round, which changes what the view's end is.
    ki_vm();
    const int32_t len = count_();
    if (len == 0) throw runtime::Exception(atEnd ? "Cannot pop from an empty list" : "Cannot shift from an empty list");
    KI_Vec2* pre = atEnd == ki_inner->reverse_flag || len == 1 ? nullptr : inner->iterator_at(len - 2);
    return unlink_(pre, pre ? pre->next : inner->next);
}

bool KI_MixVec2List::remove(kite::geom::Vec2* vec) {
    ki_inner->modify_test();
    ki_vm();
    if (!vec || !vec->ki_inner) return false;
    KI_Vec2* pre = nullptr;
    for (KI_Vec2* v = inner->next; v; pre = v, v = v->next)
        if (v == vec->ki_inner) {
            (void)unlink_(pre, v);
            return true;
        }
    return false;
}

void KI_MixVec2List::clear() {
    ki_inner->modify_test();
    ki_vm();
    // From the head, one vertex at a time, each through the owner's hook; at most as many passes
    // as there were vertices, whatever a hook does to the ring.
    for (int32_t passes = count_(); passes > 0 && inner->next; --passes) (void)unlink_(nullptr, inner->next);
}

runtime::Ref<kite::geom::Vec2> KI_MixVec2List::unlink_(KI_Vec2* pre, KI_Vec2* rec) {
    runtime::Ref<kite::geom::Vec2> vec = rec->wrapper();
    if (ki_inner->subber) ki_inner->subber(vec.get());
    inner->erase(pre);
    // The vector owns its record again, and the ring no longer holds the vector.
    vec->ki_ownsInner = true;
    if (rec->ki_view.get() == vec.get()) rec->ki_view = nullptr;
    followRing_();
    ki_inner->invalidate();
    return vec;
}

}  // namespace kite_impl::util
