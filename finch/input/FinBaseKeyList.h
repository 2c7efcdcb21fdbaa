// One of a key manager's four query objects: does any key, or no key, have this list's state.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Weak.h"

namespace finch::input {

class FinKeyManager;

class FinBaseKeyList : public runtime::Object {
    RUNTIME_CLASS(FinBaseKeyList);

    FinBaseKeyList(int32_t status = 0, FinKeyManager* keyManager = nullptr);

    [[nodiscard]] bool get_ANY() const;
    [[nodiscard]] bool get_NONE() const;

    int32_t status = 0;
    // The manager owns its lists, but a list can be kept (or given another manager by name) after
    // its manager is gone: then it answers as a list without one.
    runtime::Weak<FinKeyManager> keyManager;
};

}  // namespace finch::input
