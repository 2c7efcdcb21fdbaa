#include "kite/phys/MassMode.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::MassMode, "kite.phys.MassMode", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::phys {

using kite_impl::util::KI_Flags;

runtime::Ref<MassMode> MassMode::get_DEFAULT() { return KI_Flags::obtain(KI_Flags::MassMode_DEFAULT); }

runtime::Ref<MassMode> MassMode::get_FIXED() { return KI_Flags::obtain(KI_Flags::MassMode_FIXED); }

std::string MassMode::toString() const {
    if (this == get_DEFAULT().get()) return "DEFAULT";
    if (this == get_FIXED().get()) return "FIXED";
    return "";
}

}  // namespace kite::phys
