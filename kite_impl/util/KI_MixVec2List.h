// Public vector list over a polygon's vertex ring (a KI_Vec2 head whose next chain holds the
// vertices), read and changed in place with no list nodes of its own: every operation of the
// public list works on the ring, so that the owner hears of each vertex that comes or goes. The
// inner record of the base list is used only for the owner's hooks, reverse_flag and validation.
#pragma once

#include <cstdint>

#include "kite/geom/Vec2List.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::geom {
struct KI_Vec2;
}

namespace kite_impl::util {

class KI_MixVec2List : public kite::geom::Vec2List {
    RUNTIME_CLASS(KI_MixVec2List);

public:
    geom::KI_Vec2* inner = nullptr;
    int32_t _length = 0;
    bool zip_length = true;
    geom::KI_Vec2* at_ite = nullptr;
    int32_t at_index = 0;

    [[nodiscard]] static runtime::Ref<KI_MixVec2List> get(geom::KI_Vec2* list, bool immutable = false);

    [[nodiscard]] int32_t ki_gl() override;
    void ki_vm() override;
    [[nodiscard]] runtime::Ref<kite::geom::Vec2> at(int32_t index) override;
    [[nodiscard]] bool has(kite::geom::Vec2* vec) override;
    // The ring takes over the vector's record: it stays in the ring when the vector dies.
    bool push(kite::geom::Vec2* vec) override;
    bool unshift(kite::geom::Vec2* vec) override;
    // Every removal gives the record back to its vector, which the caller then holds: the owner
    // is told (subber) while the vertex is still in the ring.
    runtime::Ref<kite::geom::Vec2> pop() override;
    runtime::Ref<kite::geom::Vec2> shift() override;
    bool remove(kite::geom::Vec2* vec) override;
    void clear() override;

private:
    // ki_vm without the owner's validation: drops the count and cursor after a change of the ring.
    void followRing_();
    // ki_gl without the owner's validation.
    [[nodiscard]] int32_t count_();
    // Puts the vector's record at the end (or the front) of the view's order.
    bool insert_(kite::geom::Vec2* vec, bool atEnd);
    // Takes the last (or the first) vertex of the view's order out of the ring.
    runtime::Ref<kite::geom::Vec2> take_(bool atEnd);
    // Takes `rec`, the vertex after `pre` (the first for null), out of the ring.
    runtime::Ref<kite::geom::Vec2> unlink_(geom::KI_Vec2* pre, geom::KI_Vec2* rec);
};

// The ring has no nodes in the base list: an operation left to the base would act on its empty list.
KITE_LIST_OVERRIDES_EVERY_OPERATION(KI_MixVec2List)

}  // namespace kite_impl::util
