#include "finch/system/frontEnds/InputFrontEnd.h"

#include "finch/util/FinStringUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::system::frontEnds {

namespace {

input::IFinInputManager* inputManagerOf(const runtime::Ref<runtime::Object>& object) {
    auto* manager = dynamic_cast<input::IFinInputManager*>(object.get());
    if (!manager) throw runtime::Exception("InputFrontEnd: not an input manager");
    return manager;
}

}  // namespace

void InputFrontEnd::add_(const runtime::Ref<runtime::Object>& object, input::IFinInputManager* manager) {
    if (!object || !manager) throw runtime::Exception("InputFrontEnd: a null input manager is refused");
    for (const Entry& entry : list) {
        if (entry.manager == manager) return;
    }
    list.push_back(Entry{object, manager});
}

void InputFrontEnd::addUniqueType_(const runtime::Ref<runtime::Object>& object, input::IFinInputManager* manager) {
    if (!object || !manager) throw runtime::Exception("InputFrontEnd: a null input manager is refused");
    const std::optional<std::string> name = util::FinStringUtil::getClassName(*object);
    for (const Entry& entry : list) {
        if (util::FinStringUtil::getClassName(*entry.object) == name) return;
    }
    list.push_back(Entry{object, manager});
}

bool InputFrontEnd::replace_(const input::IFinInputManager* oldInput, const runtime::Ref<runtime::Object>& object,
                             input::IFinInputManager* manager, bool destroyOld) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].manager != oldInput) continue;
        if (!object || !manager) throw runtime::Exception("InputFrontEnd: a null input manager is refused");
        if (destroyOld) {
            // Kept alive through its own destroy, which may drop the last other reference.
            const runtime::Ref<runtime::Object> old = list[i].object;
            list[i].manager->destroy();
            // Its destroy may have written the list by name.
            if (i >= list.size()) return false;
        }
        list[i] = Entry{object, manager};
        return true;
    }
    return false;
}

void InputFrontEnd::reset() {
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];  // the manager stays alive should it replace the list by name
        entry.manager->reset();
    }
}

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::update() {
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];  // the manager stays alive should it replace the list by name
        entry.manager->update();
    }
}

void InputFrontEnd::onFocus() {
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];  // the manager stays alive should it replace the list by name
        entry.manager->onFocus();
    }
}

void InputFrontEnd::onFocusLost() {
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry entry = list[i];  // the manager stays alive should it replace the list by name
        entry.manager->onFocusLost();
    }
}

void InputFrontEnd::setList(const std::vector<runtime::Ref<runtime::Object>>& objects) {
    std::vector<Entry> entries;
    entries.reserve(objects.size());
    for (const runtime::Ref<runtime::Object>& object : objects) {
        if (!object) throw runtime::Exception("InputFrontEnd: a null input manager is refused");
        entries.push_back(Entry{object, inputManagerOf(object)});
    }
    list = std::move(entries);
}

runtime::Ref<runtime::Object> InputFrontEnd::addInputObject(const runtime::Ref<runtime::Object>& input) {
    add_(input, input ? inputManagerOf(input) : nullptr);
    return input;
}

runtime::Ref<runtime::Object> InputFrontEnd::addUniqueTypeObject(const runtime::Ref<runtime::Object>& input) {
    addUniqueType_(input, input ? inputManagerOf(input) : nullptr);
    return input;
}

runtime::Ref<runtime::Object> InputFrontEnd::replaceObject(const runtime::Ref<runtime::Object>& oldInput,
                                                           const runtime::Ref<runtime::Object>& newInput,
                                                           bool destroyOld) {
    const auto* old = dynamic_cast<const input::IFinInputManager*>(oldInput.get());
    if (!old) return nullptr;
    return replace_(old, newInput, newInput ? inputManagerOf(newInput) : nullptr, destroyOld) ? newInput : nullptr;
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::InputFrontEnd, "finch.system.frontEnds.InputFrontEnd", runtime::Object) {
    using finch::system::frontEnds::InputFrontEnd;
    using runtime::Args;
    using runtime::Object;
    using runtime::Ref;
    using runtime::Value;
    c.field(
        "list",
        [](const InputFrontEnd& self) {
            std::vector<Value> items;
            items.reserve(self.list.size());
            for (const InputFrontEnd::Entry& entry : self.list) items.emplace_back(entry.object);
            return Value::array(std::move(items));
        },
        [](InputFrontEnd& self, const Value& v) { self.setList(runtime::fromValue<std::vector<Ref<Object>>>(v)); });
    c.field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch);
    c.method("addInput", 1, [](InputFrontEnd& self, Args a) {
        return Value(self.addInputObject(runtime::argOr<Ref<Object>>(a, 0, nullptr)));
    });
    c.method("addUniqueType", 1, [](InputFrontEnd& self, Args a) {
        return Value(self.addUniqueTypeObject(runtime::argOr<Ref<Object>>(a, 0, nullptr)));
    });
    c.method("replace", 3, [](InputFrontEnd& self, Args a) {
        return Value(self.replaceObject(runtime::argOr<Ref<Object>>(a, 0, nullptr),
                                        runtime::argOr<Ref<Object>>(a, 1, nullptr), runtime::argOr(a, 2, false)));
    });
    c.method("reset", &InputFrontEnd::reset).method("onStateSwitch", &InputFrontEnd::onStateSwitch);
}
