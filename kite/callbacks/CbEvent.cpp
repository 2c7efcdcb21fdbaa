#include "kite/callbacks/CbEvent.h"

#include "kite_impl/util/KI_Flags.h"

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

}  // namespace kite::callbacks
