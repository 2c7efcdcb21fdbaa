// Event a listener reacts to. An enumeration whose values are single instances held by kite_impl::util::KI_Flags,
// made on first request and compared by identity.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite::callbacks {

class CbEvent : public runtime::Object {
    RUNTIME_CLASS(CbEvent);

public:
    [[nodiscard]] static runtime::Ref<CbEvent> get_BEGIN();
    [[nodiscard]] static runtime::Ref<CbEvent> get_ONGOING();
    [[nodiscard]] static runtime::Ref<CbEvent> get_END();
    [[nodiscard]] static runtime::Ref<CbEvent> get_WAKE();
    [[nodiscard]] static runtime::Ref<CbEvent> get_SLEEP();
    [[nodiscard]] static runtime::Ref<CbEvent> get_BREAK();
    [[nodiscard]] static runtime::Ref<CbEvent> get_PRE();

    // The value's name, or "" for an instance that is none of the values.
    [[nodiscard]] std::string toString() const;

    // The internal numbers a listener of each kind stores (BEGIN 0, END 1, WAKE 2, SLEEP 3, BREAK 4,
    // PRE 5, ONGOING 6); an event the kind does not take is -1.
    [[nodiscard]] static int32_t ki_bodyEvent(const CbEvent* e);
    [[nodiscard]] static int32_t ki_constraintEvent(const CbEvent* e);
    [[nodiscard]] static int32_t ki_interactionEvent(const CbEvent* e);
    // Number to value; null for a number that is no event.
    [[nodiscard]] static runtime::Ref<CbEvent> ki_fromNumber(int32_t n);
};

}  // namespace kite::callbacks
