// The common record of bodies, shapes and compounds: identifier, user data, the link to the public
// object, the sorted callback types with the interned callback set they stand for while in a
// space, the callback-set records of the pairs it interacts in, and its interaction group. The
// kind is told by three self-links (shape, body, compound), tested in that order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kite_impl/util/KI_Recycler.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Value.h"

namespace kite::phys {
class Interactor;
}
namespace kite_impl::callbacks {
struct KI_CbSet;
struct KI_CbType;
}  // namespace kite_impl::callbacks
namespace kite_impl::dynamics {
struct KI_InteractionGroup;
}
namespace kite_impl::shape {
struct KI_Shape;
}
namespace kite_impl::space {
struct KI_CallbackSet;
struct KI_Space;
}  // namespace kite_impl::space

namespace kite_impl::phys {

struct KI_Body;
struct KI_Compound;

struct KI_Interactor {
    KITE_RECYCLED_MEMORY
    kite::phys::Interactor* outer_i = nullptr;
    int32_t id = 0;
    runtime::Value userData;
    shape::KI_Shape* ishape = nullptr;
    KI_Body* ibody = nullptr;
    KI_Compound* icompound = nullptr;
    util::ZNPList_T<space::KI_CallbackSet> cbsets;
    dynamics::KI_InteractionGroup* group = nullptr;
    util::ZNPList_T<callbacks::KI_CbType> cbTypes;
    callbacks::KI_CbSet* cbSet = nullptr;

    KI_Interactor(const KI_Interactor&) = delete;
    KI_Interactor& operator=(const KI_Interactor&) = delete;

    [[nodiscard]] static space::KI_CallbackSet* get(KI_Interactor* i1, KI_Interactor* i2);

    // The space of the object: a shape's body's, else its own; null when there is none.
    [[nodiscard]] space::KI_Space* interactorSpace() const;

    void __iaddedToSpace();
    void __iremovedFromSpace();
    void alloc_cbSet();
    void dealloc_cbSet();
    void insert_cbtype(callbacks::KI_CbType* cb);
    void wake();
    void immutable_midstep(std::string_view name);

    // Ownership by the engine's lists: a reference to the public object while listed.
    void ki_retain();
    void ki_release();

protected:
    KI_Interactor();
    ~KI_Interactor() = default;
};

}  // namespace kite_impl::phys
