#include "kite/phys/InertiaMode.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::InertiaMode, "kite.phys.InertiaMode", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::phys {

using kite_impl::util::KI_Flags;

runtime::Ref<InertiaMode> InertiaMode::get_DEFAULT() { return KI_Flags::obtain(KI_Flags::InertiaMode_DEFAULT); }

runtime::Ref<InertiaMode> InertiaMode::get_FIXED() { return KI_Flags::obtain(KI_Flags::InertiaMode_FIXED); }

std::string InertiaMode::toString() const {
    if (this == get_DEFAULT().get()) return "DEFAULT";
    if (this == get_FIXED().get()) return "FIXED";
    return "";
}

}  // namespace kite::phys
