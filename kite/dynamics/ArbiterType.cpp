#include "kite/dynamics/ArbiterType.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::dynamics::ArbiterType, "kite.dynamics.ArbiterType", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::dynamics {

using kite_impl::util::KI_Flags;

runtime::Ref<ArbiterType> ArbiterType::get_COLLISION() { return KI_Flags::obtain(KI_Flags::ArbiterType_COLLISION); }

runtime::Ref<ArbiterType> ArbiterType::get_SENSOR() { return KI_Flags::obtain(KI_Flags::ArbiterType_SENSOR); }

runtime::Ref<ArbiterType> ArbiterType::get_FLUID() { return KI_Flags::obtain(KI_Flags::ArbiterType_FLUID); }

std::string ArbiterType::toString() const {
    if (this == get_COLLISION().get()) return "COLLISION";
    if (this == get_SENSOR().get()) return "SENSOR";
    if (this == get_FLUID().get()) return "FLUID";
    return "";
}

}  // namespace kite::dynamics
