// The display layer's definition domain: a chain of domains under one global current domain,
// recorded by every loader information.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::system {

class ApplicationDomain : public runtime::Object {
    RUNTIME_CLASS(ApplicationDomain);

    // A null parent means the current domain.
    explicit ApplicationDomain(runtime::Ref<ApplicationDomain> parentDomain = nullptr);

    runtime::Ref<ApplicationDomain> parentDomain;

    static runtime::Ref<ApplicationDomain> currentDomain;
};

}  // namespace heron::system
