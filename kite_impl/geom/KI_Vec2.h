// The engine's internal 2-D vector. One record is at once the value behind a public kite::geom::Vec2
// (linked both ways through outer/ki_inner, with owner hooks run around reads and writes), an
// element or head of the polygons' singly linked vertex rings, and a pooled record.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace kite::geom {
class Vec2;
}

namespace kite_impl::geom {

struct KI_Vec2 {
    runtime::Function<void(KI_Vec2*)> _invalidate;
    runtime::Function<void()> _validate;
    bool _immutable = false;
    runtime::Function<void()> _isimmutable;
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

    static inline KI_Vec2* ki_pool = nullptr;

    // From the free list (old _inuse and list counters kept) or new; weak false.
    [[nodiscard]] static KI_Vec2* get(double x, double y, bool immutable);
    // Cuts the public view, clears the hooks and pushes the record onto the free list.
    static void free(KI_Vec2* v);

    void validate();
    void invalidate();
    // The record's public view, made on first use. The view is kept alive by its holders only;
    // the record's outer is a back-link.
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
