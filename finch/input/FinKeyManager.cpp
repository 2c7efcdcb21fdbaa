#include "finch/input/FinKeyManager.h"

#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "runtime/ClassInfo.h"

namespace finch::input {

FinKeyManager::FinKeyManager(const KeyListMaker& createKeyList) {
    _keyListMap.emplace();
    _keyListArray.emplace();
    keyDown_ = heron::events::EventListener::bind(this, &FinKeyManager::onKeyDown);
    keyUp_ = heron::events::EventListener::bind(this, &FinKeyManager::onKeyUp);
    pressed = createKeyList(FinInputState::PRESSED, this);
    released = createKeyList(FinInputState::RELEASED, this);
    justPressed = createKeyList(FinInputState::JUST_PRESSED, this);
    justReleased = createKeyList(FinInputState::JUST_RELEASED, this);
    // The stage reaches the manager without keeping it alive: its listeners go on last, all or
    // none, so that a constructor that fails leaves none of them behind.
    if (heron::display::Stage* stage = heron::Lib::get_current()->stage) {
        stage_ = stage;
        try {
            stage->addEventListener("keyDown", keyDown_);
            stage->addEventListener("keyUp", keyUp_);
        } catch (...) {
            removeListeners_();
            throw;
        }
    }
}

// The stage's listeners reach the manager without keeping it alive: they go with it.
FinKeyManager::~FinKeyManager() { removeListeners_(); }

void FinKeyManager::removeListeners_() {
    if (runtime::Ref<heron::display::Stage> stage = stage_.lock()) {
        stage->removeEventListener("keyDown", keyDown_);
        stage->removeEventListener("keyUp", keyUp_);
    }
    stage_ = nullptr;
}

FinInput* FinKeyManager::find_(int32_t code) const {
    if (!_keyListMap) return nullptr;
    auto it = _keyListMap->find(code);
    return it == _keyListMap->end() ? nullptr : it->second.get();
}

void FinKeyManager::update() {
    if (!_keyListArray) return;
    for (const runtime::Ref<FinInput>& key : *_keyListArray) {
        if (key) key->update();
    }
}

void FinKeyManager::reset() {
    if (!_keyListArray) return;
    for (const runtime::Ref<FinInput>& key : *_keyListArray) {
        if (key) key->release();
    }
}

void FinKeyManager::destroy() {
    removeListeners_();
    _keyListArray.reset();
    _keyListMap.reset();
}

bool FinKeyManager::checkStatus(const runtime::Value& key, int32_t status) const {
    return checkStatus(key.isNull() ? 0 : key.toInt32(), status);
}

bool FinKeyManager::checkStatus(int32_t key, int32_t status) const {
    if (key == -2 || key == -1) {
        const FinBaseKeyList* list = nullptr;
        switch (status) {
            case FinInputState::JUST_RELEASED: list = justReleased.get(); break;
            case FinInputState::RELEASED: list = released.get(); break;
            case FinInputState::PRESSED: list = pressed.get(); break;
            case FinInputState::JUST_PRESSED: list = justPressed.get(); break;
            default: break;
        }
        if (list) return key == -2 ? list->get_ANY() : list->get_NONE();
    }
    if (!find_(key)) return false;
    return checkStatusUnsafe(key, status);
}

bool FinKeyManager::checkStatusUnsafe(int32_t key, int32_t status) const {
    const FinInput* input = find_(key);
    return input && input->hasState(status);
}

bool FinKeyManager::checkKeyArrayState(const std::vector<runtime::Value>* keys, int32_t state) const {
    if (!keys) return false;
    for (const runtime::Value& key : *keys) {
        if (checkStatus(key, state)) return true;
    }
    return false;
}

bool FinKeyManager::checkKeyArrayState(const std::vector<int32_t>& keys, int32_t state) const {
    for (int32_t key : keys) {
        if (checkStatus(key, state)) return true;
    }
    return false;
}

void FinKeyManager::handlePreventDefaultKeys(int32_t keyCode, heron::events::Event& event) {
    const FinInput* key = find_(keyCode);
    if (!key) return;
    for (const runtime::Value& code : preventDefaultKeys) {
        if (code == key->ID) {
            event.stopImmediatePropagation();
            event.stopPropagation();
            return;
        }
    }
}

void FinKeyManager::onKeyUp(heron::events::Event& event) { onKey_(event, false); }

void FinKeyManager::onKeyDown(heron::events::Event& event) { onKey_(event, true); }

void FinKeyManager::onKey_(heron::events::Event& event, bool down) {
    // Anyone may dispatch a plain event under these names: only a keyboard event carries a key.
    auto* keyEvent = dynamic_cast<heron::events::KeyboardEvent*>(&event);
    if (!keyEvent) return;
    const int32_t code = resolveKeyCode(*keyEvent);
    handlePreventDefaultKeys(code, event);
    if (!enabled) return;
    FinInput* key = find_(code);
    if (!key) return;
    if (down) key->press();
    else key->releaseWhenSeen();
}

int32_t FinKeyManager::resolveKeyCode(heron::events::KeyboardEvent& event) { return event.keyCode; }

}  // namespace finch::input

RUNTIME_REGISTER_CLASS(finch::input::FinKeyManager, "finch.input.FinKeyManager", runtime::Object) {
    using finch::input::FinKeyManager;
    using runtime::Args;
    using runtime::Value;
    c.field("enabled", &FinKeyManager::enabled).field("preventDefaultKeys", &FinKeyManager::preventDefaultKeys);
    c.field("pressed", &FinKeyManager::pressed).field("justPressed", &FinKeyManager::justPressed);
    c.field("released", &FinKeyManager::released).field("justReleased", &FinKeyManager::justReleased);
    c.field("_keyListArray", &FinKeyManager::_keyListArray).field("_keyListMap", &FinKeyManager::_keyListMap);
    c.method("reset", &FinKeyManager::reset).method("update", &FinKeyManager::update);
    c.method("destroy", &FinKeyManager::destroy);
    c.method("onKeyUp", 1, [](FinKeyManager& m, Args a) {
        if (auto e = runtime::argOr<runtime::Ref<heron::events::KeyboardEvent>>(a, 0, nullptr)) m.onKeyUp(*e);
        return Value();
    });
    c.method("onKeyDown", 1, [](FinKeyManager& m, Args a) {
        if (auto e = runtime::argOr<runtime::Ref<heron::events::KeyboardEvent>>(a, 0, nullptr)) m.onKeyDown(*e);
        return Value();
    });
    c.method("onFocus", &FinKeyManager::onFocus).method("onFocusLost", &FinKeyManager::onFocusLost);
    c.method("checkStatus", 2, [](FinKeyManager& m, Args a) {
        return Value(m.checkStatus(runtime::arg<Value>(a, 0), runtime::arg<int32_t>(a, 1)));
    });
    c.method("checkStatusUnsafe", 2, [](FinKeyManager& m, Args a) {
        return Value(m.checkStatusUnsafe(runtime::arg<int32_t>(a, 0), runtime::arg<int32_t>(a, 1)));
    });
    c.method("checkKeyArrayState", 2, [](FinKeyManager& m, Args a) {
        const Value keys = runtime::arg<Value>(a, 0);
        const runtime::Array* array = keys.asArray();
        return Value(m.checkKeyArrayState(array ? &array->items : nullptr, runtime::arg<int32_t>(a, 1)));
    });
    c.method("handlePreventDefaultKeys", 2, [](FinKeyManager& m, Args a) {
        if (auto e = runtime::argOr<runtime::Ref<heron::events::Event>>(a, 1, nullptr))
            m.handlePreventDefaultKeys(runtime::arg<int32_t>(a, 0), *e);
        return Value();
    });
    c.method("resolveKeyCode", 1, [](FinKeyManager& m, Args a) {
        auto e = runtime::argOr<runtime::Ref<heron::events::KeyboardEvent>>(a, 0, nullptr);
        return e ? Value(m.resolveKeyCode(*e)) : Value();
    });
}
