// Must not compile: a view over a list of another shape that leaves one list operation (clear) to
// the list it views, where it would act on that list's own empty nodes.
#include <cstdint>

#include "kite/geom/Vec2.h"
#include "kite/geom/Vec2List.h"
#include "kite/util/TList.h"
#include "runtime/Ref.h"

namespace {
class RingView : public kite::geom::Vec2List {
public:
    int32_t ki_gl() override { return 0; }
    void ki_vm() override {}
    runtime::Ref<kite::geom::Vec2> at(int32_t) override { return nullptr; }
    bool has(kite::geom::Vec2*) override { return false; }
    bool push(kite::geom::Vec2*) override { return false; }
    bool unshift(kite::geom::Vec2*) override { return false; }
    runtime::Ref<kite::geom::Vec2> pop() override { return nullptr; }
    runtime::Ref<kite::geom::Vec2> shift() override { return nullptr; }
    bool remove(kite::geom::Vec2*) override { return false; }
};
}  // namespace

KITE_LIST_OVERRIDES_EVERY_OPERATION(RingView)
