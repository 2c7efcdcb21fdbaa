// The engine's internal 2-D vector. One record is at once the value behind a public kite::geom::Vec2
// (linked both ways through outer/ki_inner, with owner hooks run around reads and writes), an
// element or head of the polygons' singly linked vertex rings, and a pooled record.
#pragma once

#include <cstdint>
#include <string>

#include "kite_impl/util/KI_Hook.h"
#include "kite_impl/util/KI_Recycler.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}

namespace kite_impl::geom {

struct KI_Vec2 {
    KITE_RECYCLED_MEMORY
    kite_impl::util::KI_Hook<void(KI_Vec2*)> _invalidate;
    kite_impl::util::KI_Hook<void()> _validate;
    bool _immutable = false;
    kite_impl::util::KI_Hook<void()> _isimmutable;
    kite::geom::Vec2* outer = nullptr;
    bool weak = false;
    KI_Vec2* next = nullptr;
    bool _inuse = false;
    bool modified = false;
    bool pushmod = false;
    int32_t length = 0;
    double x = 0.0;
    double y = 0.0;
    // True while the record lies in the free list; a second free is refused.
    bool ki_pooled = false;
    // The one public view of a record that its view does not own (a ring vertex, an engine value
    // shown to the user): made once by wrapper() and kept until the record is freed, so repeated
    // reads hand out the same object instead of a new one each time nobody holds the last.
    runtime::Ref<kite::geom::Vec2> ki_view;

    static inline KI_Vec2* ki_pool = nullptr;

    // From the free list (old _inuse and list counters kept) or new; weak false.
    [[nodiscard]] static KI_Vec2* get(double x, double y, bool immutable);
    // Cuts the public view (dropping a kept one), clears the hooks, pushes onto the free list.
    static void free(KI_Vec2* v);

    void validate();
    void invalidate();
    // The record's public view, made on first use and kept (ki_view) while the record lives,
    // unless the view owns the record (a user's vector), whose outer is then only a back-link.
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> wrapper();

    // Vertex-ring operations, called on the ring's head record.
    KI_Vec2* add(KI_Vec2* o);
    KI_Vec2* insert(KI_Vec2* cur, KI_Vec2* o);
    KI_Vec2* erase(KI_Vec2* pre);
    [[nodiscard]] KI_Vec2* iterator_at(int32_t index) const;
    void reverse();

    [[nodiscard]] std::string toString() const;
};

}  // namespace kite_impl::geom
