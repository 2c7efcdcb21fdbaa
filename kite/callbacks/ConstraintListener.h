// Hears constraints of its callback types wake (WAKE), fall asleep (SLEEP) or break (BREAK); any
// other event is kept as one that never matches. Added to a space through the space's listener list.
#pragma once

#include <cstdint>
#include <memory>

#include "kite/callbacks/Listener.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl::callbacks {
struct KI_ConstraintListener;
}

namespace kite::callbacks {

class ConstraintCallback;
class CbEvent;
class OptionType;

class ConstraintListener : public Listener {
    RUNTIME_CLASS(ConstraintListener);

    // options: an OptionType (used as it is), null (hears nothing) or anything an option type
    // includes (a CbType, a CbTypeList, an array of CbTypes).
    ConstraintListener(CbEvent* event, const runtime::Value& options, runtime::Function<void(ConstraintCallback*)> handler,
                 int32_t precedence = 0);
    ~ConstraintListener() override;

    kite_impl::callbacks::KI_ConstraintListener* ki_inner_zn = nullptr;

private:
    runtime::Ref<OptionType> options_;
    std::unique_ptr<kite_impl::callbacks::KI_ConstraintListener> record_;
};

}  // namespace kite::callbacks
