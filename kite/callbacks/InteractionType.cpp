#include "kite/callbacks/InteractionType.h"

#include "kite_impl/util/KI_Flags.h"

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

}  // namespace kite::callbacks
