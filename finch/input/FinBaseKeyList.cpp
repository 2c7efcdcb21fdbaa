#include "finch/input/FinBaseKeyList.h"

#include "finch/input/FinKeyManager.h"
#include "runtime/ClassInfo.h"

namespace finch::input {

FinBaseKeyList::FinBaseKeyList(int32_t status, FinKeyManager* keyManager) : status(status), keyManager(keyManager) {}

bool FinBaseKeyList::get_ANY() const {
    FinKeyManager* manager = keyManager.get();
    if (!manager || !manager->_keyListArray) return false;
    for (const runtime::Ref<FinInput>& key : *manager->_keyListArray) {
        if (key && manager->checkStatusUnsafe(key->ID.toInt32(), status)) return true;
    }
    return false;
}

bool FinBaseKeyList::get_NONE() const {
    FinKeyManager* manager = keyManager.get();
    if (!manager || !manager->_keyListArray) return true;
    for (const runtime::Ref<FinInput>& key : *manager->_keyListArray) {
        if (key && manager->checkStatusUnsafe(key->ID.toInt32(), status)) return false;
    }
    return true;
}

}  // namespace finch::input

RUNTIME_REGISTER_CLASS(finch::input::FinBaseKeyList, "finch.input.FinBaseKeyList", runtime::Object) {
    using finch::input::FinBaseKeyList;
    using runtime::Value;
    c.field("ANY", [](FinBaseKeyList& l) { return Value(l.get_ANY()); });
    c.field("NONE", [](FinBaseKeyList& l) { return Value(l.get_NONE()); });
    c.property("ANY", &FinBaseKeyList::get_ANY, nullptr).property("NONE", &FinBaseKeyList::get_NONE, nullptr);
    c.field("status", &FinBaseKeyList::status);
    c.field(
        "keyManager", [](FinBaseKeyList& l) { return Value(l.keyManager.get()); },
        [](FinBaseKeyList& l, const Value& v) { l.keyManager = dynamic_cast<finch::input::FinKeyManager*>(v.asObject().get()); });
    c.method("get_ANY", &FinBaseKeyList::get_ANY).method("get_NONE", &FinBaseKeyList::get_NONE);
}
