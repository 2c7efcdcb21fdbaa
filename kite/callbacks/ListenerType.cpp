#include "kite/callbacks/ListenerType.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::ListenerType, "kite.callbacks.ListenerType", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::callbacks {

using kite_impl::util::KI_Flags;

runtime::Ref<ListenerType> ListenerType::get_BODY() { return KI_Flags::obtain(KI_Flags::ListenerType_BODY); }

runtime::Ref<ListenerType> ListenerType::get_CONSTRAINT() { return KI_Flags::obtain(KI_Flags::ListenerType_CONSTRAINT); }

runtime::Ref<ListenerType> ListenerType::get_INTERACTION() { return KI_Flags::obtain(KI_Flags::ListenerType_INTERACTION); }

runtime::Ref<ListenerType> ListenerType::get_PRE() { return KI_Flags::obtain(KI_Flags::ListenerType_PRE); }

std::string ListenerType::toString() const {
    // PRE is compared first: that decides which values a conversion brings into being.
    if (this == get_PRE().get()) return "PRE";
    if (this == get_BODY().get()) return "BODY";
    if (this == get_CONSTRAINT().get()) return "CONSTRAINT";
    if (this == get_INTERACTION().get()) return "INTERACTION";
    return "";
}


runtime::Ref<ListenerType> ListenerType::ki_fromNumber(int32_t n) {
    switch (n) {
        case 0: return get_BODY();
        case 1: return get_CONSTRAINT();
        case 2: return get_INTERACTION();
        case 3: return get_PRE();
        default: return nullptr;
    }
}

}  // namespace kite::callbacks
