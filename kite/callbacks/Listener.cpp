#include "kite/callbacks/Listener.h"

#include "kite/callbacks/OptionType.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/callbacks/KI_OptionType.h"
#include "runtime/ClassInfo.h"

// The base of the listener kinds, reached by name only as their base.
RUNTIME_REGISTER_CLASS(kite::callbacks::Listener, "kite.callbacks.Listener", runtime::Object) {}

namespace kite::callbacks {

namespace {

std::string listenerEventText(int32_t event) {
    static const char* const names[] = {"BEGIN", "END", "WAKE", "SLEEP", "BREAK", "PRE", "ONGOING"};
    return event >= 0 && event <= 6 ? names[event] : "null";
}

std::string listenerTypeText(int32_t itype) {
    switch (itype) {
        case 1: return "COLLISION";
        case 2: return "SENSOR";
        case 4: return "FLUID";
        default: return "ALL";
    }
}

std::string listenerOptionText(kite_impl::callbacks::KI_OptionType* o) {
    return o && o->outer ? o->outer->toString() : "null";
}

}  // namespace

std::string Listener::toString() const {
    using namespace kite_impl::callbacks;
    const KI_Listener* l = ki_inner;
    if (!l) return "null";
    const std::string E = listenerEventText(l->event);
    const std::string P = std::to_string(l->precedence);
    switch (l->type) {
        case 0: return "BodyListener{" + E + "::" + listenerOptionText(l->body ? l->body->options : nullptr) + "}";
        case 1:
            return "ConstraintListener{" + E + "::" +
                   listenerOptionText(l->constraint ? l->constraint->options : nullptr) + "}";
        default: break;
    }
    const KI_InteractionListener* i = l->interaction;
    const std::string T = listenerTypeText(i ? i->itype : 0);
    const std::string O = listenerOptionText(i ? i->options1 : nullptr) + ":" +
                          listenerOptionText(i ? i->options2 : nullptr);
    if (l->type == 2) return "InteractionListener{" + E + "#" + T + "::" + O + "} precedence=" + P;
    return "PreListener{" + T + "::" + O + "} precedence=" + P;
}

}  // namespace kite::callbacks
