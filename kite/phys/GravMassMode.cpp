#include "kite/phys/GravMassMode.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::GravMassMode, "kite.phys.GravMassMode", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::phys {

using kite_impl::util::KI_Flags;

runtime::Ref<GravMassMode> GravMassMode::get_DEFAULT() { return KI_Flags::obtain(KI_Flags::GravMassMode_DEFAULT); }

runtime::Ref<GravMassMode> GravMassMode::get_FIXED() { return KI_Flags::obtain(KI_Flags::GravMassMode_FIXED); }

runtime::Ref<GravMassMode> GravMassMode::get_SCALED() { return KI_Flags::obtain(KI_Flags::GravMassMode_SCALED); }

std::string GravMassMode::toString() const {
    if (this == get_DEFAULT().get()) return "DEFAULT";
    if (this == get_FIXED().get()) return "FIXED";
    if (this == get_SCALED().get()) return "SCALED";
    return "";
}

}  // namespace kite::phys
