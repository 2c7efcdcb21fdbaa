// Circular doubly linked vertex rings, shared by the output rings and the partition polygons: any
// record with `prev` and `next` links. A ring is designated by one of its vertices (null: empty).
#pragma once

namespace kite_impl::geom {

template <class V>
void ringAppend(V*& r, V* w) {
    if (!r) {
        w->prev = w;
        w->next = w;
    } else {
        w->prev = r;
        w->next = r->next;
        r->next->prev = w;
        r->next = w;
    }
    r = w;
}

template <class V>
void ringInsertBefore(V*& r, V* w) {
    if (!r) {
        w->prev = w;
        w->next = w;
    } else {
        w->next = r;
        w->prev = r->prev;
        r->prev->next = w;
        r->prev = w;
    }
    r = w;
}

// Unlinks v from the ring designated by r; true when v was the last vertex.
template <class V>
bool ringUnlink(V*& r, V* v) {
    const bool last = v->prev == v;
    if (last) {
        r = nullptr;
    } else {
        v->prev->next = v->next;
        v->next->prev = v->prev;
        if (r == v) r = v->next;
    }
    v->prev = nullptr;
    v->next = nullptr;
    return last;
}

}  // namespace kite_impl::geom
