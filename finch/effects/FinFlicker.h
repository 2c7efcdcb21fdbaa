// The record of a flicker effect on a framework object: the object, the timer that would drive it
// and its two callbacks. Nothing starts or runs a flicker; the record is made by name and
// released with `destroy`.
#pragma once

#include "finch/FinObject.h"
#include "finch/util/FinTimer.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::effects {

class FinFlicker : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinFlicker);
    using Callback = runtime::Function<void(runtime::Ref<FinFlicker>)>;

    FinFlicker() = default;

    void destroy() override {
        object = nullptr;
        timer = nullptr;
        completionCallback = nullptr;
        progressCallback = nullptr;
    }

    runtime::Ref<FinObject> object;
    runtime::Ref<util::FinTimer> timer;
    Callback completionCallback;
    Callback progressCallback;
};

}  // namespace finch::effects
