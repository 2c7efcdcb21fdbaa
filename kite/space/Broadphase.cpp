#include "kite/space/Broadphase.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::space::Broadphase, "kite.space.Broadphase", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::space {

using kite_impl::util::KI_Flags;

runtime::Ref<Broadphase> Broadphase::get_DYNAMIC_AABB_TREE() { return KI_Flags::obtain(KI_Flags::Broadphase_DYNAMIC_AABB_TREE); }

runtime::Ref<Broadphase> Broadphase::get_SWEEP_AND_PRUNE() { return KI_Flags::obtain(KI_Flags::Broadphase_SWEEP_AND_PRUNE); }

std::string Broadphase::toString() const {
    if (this == get_DYNAMIC_AABB_TREE().get()) return "DYNAMIC_AABB_TREE";
    if (this == get_SWEEP_AND_PRUNE().get()) return "SWEEP_AND_PRUNE";
    return "";
}

}  // namespace kite::space
