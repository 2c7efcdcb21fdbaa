#include "kite/callbacks/CbEvent.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::CbEvent, "kite.callbacks.CbEvent", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::callbacks {

using kite_impl::util::KI_Flags;

runtime::Ref<CbEvent> CbEvent::get_BEGIN() { return KI_Flags::obtain(KI_Flags::CbEvent_BEGIN); }

runtime::Ref<CbEvent> CbEvent::get_ONGOING() { return KI_Flags::obtain(KI_Flags::CbEvent_ONGOING); }

runtime::Ref<CbEvent> CbEvent::get_END() { return KI_Flags::obtain(KI_Flags::CbEvent_END); }

runtime::Ref<CbEvent> CbEvent::get_WAKE() { return KI_Flags::obtain(KI_Flags::CbEvent_WAKE); }

runtime::Ref<CbEvent> CbEvent::get_SLEEP() { return KI_Flags::obtain(KI_Flags::CbEvent_SLEEP); }

runtime::Ref<CbEvent> CbEvent::get_BREAK() { return KI_Flags::obtain(KI_Flags::CbEvent_BREAK); }

runtime::Ref<CbEvent> CbEvent::get_PRE() { return KI_Flags::obtain(KI_Flags::CbEvent_PRE); }

std::string CbEvent::toString() const {
    if (this == get_BEGIN().get()) return "BEGIN";
    if (this == get_ONGOING().get()) return "ONGOING";
    if (this == get_END().get()) return "END";
    if (this == get_WAKE().get()) return "WAKE";
    if (this == get_SLEEP().get()) return "SLEEP";
    if (this == get_BREAK().get()) return "BREAK";
    if (this == get_PRE().get()) return "PRE";
    return "";
}


int32_t CbEvent::ki_bodyEvent(const CbEvent* e) {
    if (e == get_WAKE().get()) return 2;
    if (e == get_SLEEP().get()) return 3;
    return -1;
}

int32_t CbEvent::ki_constraintEvent(const CbEvent* e) {
    if (e == get_BREAK().get()) return 4;
    return ki_bodyEvent(e);
}

int32_t CbEvent::ki_interactionEvent(const CbEvent* e) {
    if (e == get_BEGIN().get()) return 0;
    if (e == get_END().get()) return 1;
    if (e == get_ONGOING().get()) return 6;
    return -1;
}

runtime::Ref<CbEvent> CbEvent::ki_fromNumber(int32_t n) {
    switch (n) {
        case 0: return get_BEGIN();
        case 1: return get_END();
        case 2: return get_WAKE();
        case 3: return get_SLEEP();
        case 4: return get_BREAK();
        case 5: return get_PRE();
        case 6: return get_ONGOING();
        default: return nullptr;
    }
}

}  // namespace kite::callbacks
