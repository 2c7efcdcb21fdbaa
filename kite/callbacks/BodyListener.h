// Hears bodies of its callback types wake (WAKE) or fall asleep (SLEEP); any other event is kept
// as one that never matches. Added to a space through the space's listener list.
#pragma once

#include <cstdint>
#include <memory>

#include "kite/callbacks/Listener.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl::callbacks {
struct KI_BodyListener;
}

namespace kite::callbacks {

class BodyCallback;
class CbEvent;
class OptionType;

class BodyListener : public Listener {
    RUNTIME_CLASS(BodyListener);

    // options: an OptionType (used as it is), null (hears nothing) or anything an option type
    // includes (a CbType, a CbTypeList, an array of CbTypes).
    BodyListener(CbEvent* event, const runtime::Value& options, runtime::Function<void(BodyCallback*)> handler,
                 int32_t precedence = 0);
    ~BodyListener() override;

    kite_impl::callbacks::KI_BodyListener* ki_inner_zn = nullptr;

private:
    runtime::Ref<OptionType> options_;
    std::unique_ptr<kite_impl::callbacks::KI_BodyListener> record_;
};

}  // namespace kite::callbacks
