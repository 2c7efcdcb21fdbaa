#include "kite/callbacks/InteractionType.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::InteractionType, "kite.callbacks.InteractionType", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::callbacks {

using kite_impl::util::KI_Flags;

runtime::Ref<InteractionType> InteractionType::get_COLLISION() { return KI_Flags::obtain(KI_Flags::InteractionType_COLLISION); }

runtime::Ref<InteractionType> InteractionType::get_SENSOR() { return KI_Flags::obtain(KI_Flags::InteractionType_SENSOR); }

runtime::Ref<InteractionType> InteractionType::get_FLUID() { return KI_Flags::obtain(KI_Flags::InteractionType_FLUID); }

runtime::Ref<InteractionType> InteractionType::get_ANY() { return KI_Flags::obtain(KI_Flags::InteractionType_ANY); }

std::string InteractionType::toString() const {
    if (this == get_COLLISION().get()) return "COLLISION";
    if (this == get_SENSOR().get()) return "SENSOR";
    if (this == get_FLUID().get()) return "FLUID";
    if (this == get_ANY().get()) return "ANY";
    return "";
}


runtime::Ref<InteractionType> InteractionType::ki_fromNumber(int32_t n) {
    switch (n) {
        case 1: return get_COLLISION();
        case 2: return get_SENSOR();
        case 4: return get_FLUID();
        case 7: return get_ANY();
        default: return nullptr;
    }
}

int32_t InteractionType::ki_toNumber(const InteractionType* t) {
    if (t == get_COLLISION().get()) return 1;
    if (t == get_SENSOR().get()) return 2;
    if (t == get_FLUID().get()) return 4;
    return 7;
}

}  // namespace kite::callbacks
