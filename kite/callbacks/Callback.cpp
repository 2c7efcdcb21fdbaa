#include "kite/callbacks/Callback.h"

#include "kite/callbacks/BodyCallback.h"
#include "kite/callbacks/ConstraintCallback.h"
#include "kite/callbacks/InteractionCallback.h"
#include "kite/callbacks/Listener.h"
#include "kite/callbacks/PreCallback.h"
#include "kite/constraint/Constraint.h"
#include "kite/dynamics/Arbiter.h"
#include "kite/dynamics/ArbiterList.h"
#include "kite/phys/Body.h"
#include "kite/phys/Interactor.h"
#include "kite_impl/callbacks/KI_Callback.h"
#include "kite_impl/callbacks/KI_Listener.h"
#include "kite_impl/constraint/KI_Constraint.h"
#include "kite_impl/dynamics/KI_Arbiter.h"
#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "runtime/Value.h"

namespace kite::callbacks {

namespace {

using kite_impl::callbacks::KI_Callback;

// Texts that print as the runtime's null where the record holds nothing.
std::string cbListenerText(const KI_Callback* r) {
    return r && r->listener && r->listener->outer ? r->listener->outer->toString() : "null";
}

std::string cbInteractorText(kite_impl::phys::KI_Interactor* i) {
    return i && i->outer_i ? i->outer_i->toString() : "null";
}

std::string cbEventText(int32_t index, std::initializer_list<const char*> names) {
    if (index < 0 || index >= static_cast<int32_t>(names.size())) return "null";
    return names.begin()[index];
}

}  // namespace

std::string Callback::toString() const { return ""; }

std::string BodyCallback::toString() const {
    const KI_Callback* r = ki_inner;
    const std::string E = r ? cbEventText(r->event - 2, {"WAKE", "SLEEP"}) : "null";
    const std::string B = r && r->body && r->body->outer ? r->body->outer->toString() : "null";
    return "Cb:" + E + ":" + B + " : listener: " + cbListenerText(r);
}

std::string ConstraintCallback::toString() const {
    const KI_Callback* r = ki_inner;
    const std::string E = r ? cbEventText(r->event - 2, {"WAKE", "SLEEP", "BREAK"}) : "null";
    const std::string C = r && r->constraint && r->constraint->outer
                              ? runtime::Value(r->constraint->outer).toString()
                              : "null";
    return "Cb:" + E + ":" + C + " : listener: " + cbListenerText(r);
}

std::string InteractionCallback::toString() const {
    const KI_Callback* r = ki_inner;
    const std::string E = r ? cbEventText(r->event, {"BEGIN", "END", "", "", "", "", "ONGOING"}) : "null";
    const std::string A = r && r->wrap_arbiters ? r->wrap_arbiters->toString() : "null";
    return "Cb:" + E + ":" + cbInteractorText(r ? r->int1 : nullptr) + "/" + cbInteractorText(r ? r->int2 : nullptr) +
           " : " + A + " : listener: " + cbListenerText(r);
}

std::string PreCallback::toString() const {
    const KI_Callback* r = ki_inner;
    const std::string R = r && r->pre_arbiter ? r->pre_arbiter->wrapper()->toString() : "null";
    return "Cb:PRE::" + cbInteractorText(r ? r->int1 : nullptr) + "/" + cbInteractorText(r ? r->int2 : nullptr) +
           " : " + R + " : listnener: " + cbListenerText(r);
}

}  // namespace kite::callbacks
