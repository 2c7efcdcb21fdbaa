#include "kite/phys/BodyType.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::BodyType, "kite.phys.BodyType", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::phys {

using kite_impl::util::KI_Flags;

runtime::Ref<BodyType> BodyType::get_STATIC() { return KI_Flags::obtain(KI_Flags::BodyType_STATIC); }

runtime::Ref<BodyType> BodyType::get_DYNAMIC() { return KI_Flags::obtain(KI_Flags::BodyType_DYNAMIC); }

runtime::Ref<BodyType> BodyType::get_KINEMATIC() { return KI_Flags::obtain(KI_Flags::BodyType_KINEMATIC); }

std::string BodyType::toString() const {
    if (this == get_STATIC().get()) return "STATIC";
    if (this == get_DYNAMIC().get()) return "DYNAMIC";
    if (this == get_KINEMATIC().get()) return "KINEMATIC";
    return "";
}

}  // namespace kite::phys
