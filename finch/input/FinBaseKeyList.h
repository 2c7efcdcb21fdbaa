// One of a key manager's four query objects: does any key, or no key, have this list's state.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace finch::input {

class FinKeyManager;

class FinBaseKeyList : public runtime::Object {
    RUNTIME_CLASS(FinBaseKeyList);

    FinBaseKeyList(int32_t status = 0, FinKeyManager* keyManager = nullptr) : status(status), keyManager(keyManager) {}

    [[nodiscard]] bool get_ANY() const;
    [[nodiscard]] bool get_NONE() const;

    int32_t status = 0;
    // The manager owns its lists, so this back-link never outlives it.
    FinKeyManager* keyManager = nullptr;
};

}  // namespace finch::input
