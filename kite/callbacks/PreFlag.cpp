#include "kite/callbacks/PreFlag.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::PreFlag, "kite.callbacks.PreFlag", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::callbacks {

using kite_impl::util::KI_Flags;

runtime::Ref<PreFlag> PreFlag::get_ACCEPT() { return KI_Flags::obtain(KI_Flags::PreFlag_ACCEPT); }

runtime::Ref<PreFlag> PreFlag::get_IGNORE() { return KI_Flags::obtain(KI_Flags::PreFlag_IGNORE); }

runtime::Ref<PreFlag> PreFlag::get_ACCEPT_ONCE() { return KI_Flags::obtain(KI_Flags::PreFlag_ACCEPT_ONCE); }

runtime::Ref<PreFlag> PreFlag::get_IGNORE_ONCE() { return KI_Flags::obtain(KI_Flags::PreFlag_IGNORE_ONCE); }

std::string PreFlag::toString() const {
    if (this == get_ACCEPT().get()) return "ACCEPT";
    if (this == get_IGNORE().get()) return "IGNORE";
    if (this == get_ACCEPT_ONCE().get()) return "ACCEPT_ONCE";
    if (this == get_IGNORE_ONCE().get()) return "IGNORE_ONCE";
    return "";
}

}  // namespace kite::callbacks
