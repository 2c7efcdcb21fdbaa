#include "finch/input/actions/FinActionManager.h"

#include <algorithm>
#include <cctype>

#include "finch/FinG.h"
#include "finch/input/actions/FinSteamController.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace finch::input::actions {

RUNTIME_REGISTER_ENUM(resetPolicyEnum, "finch.input.actions.ResetPolicy", {{"NONE", 0}, {"ALL_SETS", 0}, {"DEFAULT_SET_ONLY", 0}});

namespace _FinActionManager {

namespace {

// Writes `value` at `position`, growing the list with 0s; a negative position writes nothing.
void writeAt(std::optional<std::vector<int32_t>>& list, int32_t position, int32_t value) {
    if (!list || position < 0) return;
    if (static_cast<size_t>(position) >= list->size()) list->resize(static_cast<size_t>(position) + 1, 0);
    (*list)[static_cast<size_t>(position)] = value;
}

void markAt(std::vector<runtime::Ref<FinActionSet>>& sets, int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < sets.size() && sets[static_cast<size_t>(index)]) sets[static_cast<size_t>(index)]->active = true;
}

}  // namespace

ActionSetRegister::ActionSetRegister() {
    gamepadSets.emplace();
    steamControllerSets.emplace();
    FinSteamController::init();
}

void ActionSetRegister::setActivate(int32_t index, FinInputDevice device, int32_t deviceID, bool on) {
    const int32_t v = on ? index : -1;
    switch (device) {
        case FinInputDevice::MOUSE: mouseSet = v; break;
        case FinInputDevice::KEYBOARD: keyboardSet = v; break;
        case FinInputDevice::GAMEPAD:
            if (deviceID == -3) {
                clearSetFromArray(index, gamepadSets);
            } else if (deviceID == -2) {
                const int32_t id = FinG::gamepads ? FinG::gamepads->getFirstActiveGamepadID() : -1;
                if (id != -1) writeAt(gamepadSets, id, v);
            } else if (deviceID == -1) {
                clearSetFromArray(-1, gamepadSets);
                gamepadAllSet = v;
            } else if (deviceID >= 0) {
                writeAt(gamepadSets, deviceID, v);
            }
            break;
        case FinInputDevice::STEAM_CONTROLLER:
            if (deviceID == -3) {
                clearSetFromArray(index, steamControllerSets);
            } else if (deviceID == -2) {
                const int32_t handle = FinSteamController::getFirstActiveHandle();
                if (handle != -1) writeAt(steamControllerSets, handle, v);
            } else if (deviceID == -1) {
                steamControllerAllSet = v;
                clearSetFromArray(-1, steamControllerSets);
            } else if (deviceID >= 0) {
                writeAt(steamControllerSets, deviceID, v);
            }
            break;
        case FinInputDevice::ALL:
            setActivate(index, FinInputDevice::MOUSE, deviceID, on);
            setActivate(index, FinInputDevice::KEYBOARD, deviceID, on);
            setActivate(index, FinInputDevice::GAMEPAD, deviceID, on);
            break;
        case FinInputDevice::NONE: setActivate(index, FinInputDevice::ALL, deviceID, false); break;
        default: break;
    }
}

void ActionSetRegister::markActiveSets(std::vector<runtime::Ref<FinActionSet>>& sets) {
    for (const auto& set : sets) {
        if (set) set->active = false;
    }
    syncDevice(FinInputDevice::MOUSE, sets);
    syncDevice(FinInputDevice::KEYBOARD, sets);
    syncDevice(FinInputDevice::GAMEPAD, sets);
    syncDevice(FinInputDevice::STEAM_CONTROLLER, sets);
}

void ActionSetRegister::syncDevice(FinInputDevice device, std::vector<runtime::Ref<FinActionSet>>& sets) {
    const auto length = static_cast<int32_t>(sets.size());
    switch (device) {
        case FinInputDevice::MOUSE: markAt(sets, mouseSet); break;
        case FinInputDevice::KEYBOARD: markAt(sets, keyboardSet); break;
        case FinInputDevice::GAMEPAD:
            if (gamepadAllSet >= 0 && gamepadAllSet < length) markAt(sets, gamepadAllSet);
            else if (gamepadSets) for (int32_t index : *gamepadSets) markAt(sets, index);
            break;
        case FinInputDevice::STEAM_CONTROLLER:
            if (steamControllerAllSet >= 0 && steamControllerAllSet < length) markAt(sets, steamControllerAllSet);
            else if (steamControllerSets) for (int32_t index : *steamControllerSets) markAt(sets, index);
            break;
        default: break;
    }
}

void ActionSetRegister::clearSetFromArray(int32_t index, std::optional<std::vector<int32_t>>& list) {
    if (!list) return;
    for (int32_t& entry : *list) {
        if (index == -1 || entry == index) entry = -1;
    }
}

void ActionSetRegister::update(std::vector<runtime::Ref<FinActionSet>>& sets) {
    for (size_t i = 0; i < sets.size(); ++i) {
        const runtime::Ref<FinActionSet> set = sets[i];
        if (set) set->update();
    }
}

void ActionSetRegister::destroy() {
    gamepadSets.reset();
    steamControllerSets.reset();
}

}  // namespace _FinActionManager

FinActionManager::FinActionManager() {
    sets.emplace();
    register_ = runtime::make<_FinActionManager::ActionSetRegister>();
    deviceConnected = runtime::make<util::_FinSignal::FinSignal3>();
    deviceDisconnected = runtime::make<util::_FinSignal::FinSignal3>();
    inputsChanged = runtime::make<util::_FinSignal::FinSignal1>();
    // The signals reach this manager without keeping it alive, and a signal still calls, to the end
    // of the pass under way, a listener taken off it meanwhile: one that outlives the manager (its
    // end, or a constructor that fails, comes inside a dispatch) finds it gone and does nothing.
    connectedListener_ = util::_FinSignal::FinSignal1::Listener([self = runtime::Weak<FinActionManager>(this)](runtime::Value gamepad) {
        if (runtime::Ref<FinActionManager> manager = self.lock()) manager->onDeviceConnected(gamepad.as<gamepad::FinGamepad>());
    });
    disconnectedListener_ = util::_FinSignal::FinSignal1::Listener([self = runtime::Weak<FinActionManager>(this)](runtime::Value gamepad) {
        if (runtime::Ref<FinActionManager> manager = self.lock()) manager->onDeviceDisconnected(gamepad.as<gamepad::FinGamepad>());
    });
    stateSwitchListener_ = util::_FinSignal::FinSignal0::Listener([self = runtime::Weak<FinActionManager>(this)] {
        if (runtime::Ref<FinActionManager> manager = self.lock()) manager->onStateSwitched();
    });
    // A constructor that fails part way takes back what it gave the signals: any of them may have
    // been destroyed or written away by name.
    gamepads_ = FinG::gamepads;
    listening_ = true;
    try {
        if (FinG::gamepads) {
            FinG::gamepads->deviceConnected->add(connectedListener_);
            FinG::gamepads->deviceDisconnected->add(disconnectedListener_);
        }
        FinSteamController::onControllerConnect = FinSteamController::Callback::bind(this, &FinActionManager::updateSteamControllers);
        FinSteamController::onOriginUpdate = FinSteamController::Callback::bind(this, &FinActionManager::updateSteamOrigins);
        FinG::signals->preStateSwitch->add(stateSwitchListener_);
    } catch (...) {
        leaveSignals_();
        throw;
    }
}

// The signals reach the manager without keeping it alive: they are left with it.
FinActionManager::~FinActionManager() { leaveSignals_(); }

void FinActionManager::leaveSignals_() {
    if (!listening_) return;
    listening_ = false;
    // Also from a destructor: a signal written away by name has nothing of this manager to give back.
    if (runtime::Ref<gamepad::FinGamepadManager> pads = gamepads_.lock()) {
        if (pads->deviceConnected) pads->deviceConnected->remove(connectedListener_);
        if (pads->deviceDisconnected) pads->deviceDisconnected->remove(disconnectedListener_);
    }
    if (FinG::signals && FinG::signals->preStateSwitch) FinG::signals->preStateSwitch->remove(stateSwitchListener_);
    if (!FinSteamController::callbacksAlive()) return;
    if (FinSteamController::onControllerConnect == FinSteamController::Callback::bind(this, &FinActionManager::updateSteamControllers))
        FinSteamController::onControllerConnect = nullptr;
    if (FinSteamController::onOriginUpdate == FinSteamController::Callback::bind(this, &FinActionManager::updateSteamOrigins))
        FinSteamController::onOriginUpdate = nullptr;
}

bool FinActionManager::addAction(const runtime::Ref<FinAction>& action, int32_t index) {
    if (!sets) sets.emplace();
    if (sets->empty()) {
        defaultSet = runtime::make<FinActionSet>("default");
        const int32_t i = addSet(defaultSet);
        register_->activate(i, FinInputDevice::ALL, -1);
        onChange();
    }
    bool result = false;
    if (index >= 0 && static_cast<size_t>(index) < sets->size()) result = (*sets)[static_cast<size_t>(index)]->add(action);
    onChange();
    return result;
}

int32_t FinActionManager::addSet(const runtime::Ref<FinActionSet>& set) {
    if (!sets) sets.emplace();
    if (std::find(sets->begin(), sets->end(), set) != sets->end()) return -1;
    sets->push_back(set);
    onChange();
    return static_cast<int32_t>(sets->size()) - 1;
}

bool FinActionManager::removeSet(const runtime::Ref<FinActionSet>& set, bool destroy) {
    if (!sets) return false;
    auto it = std::find(sets->begin(), sets->end(), set);
    if (it == sets->end()) return false;
    sets->erase(it);
    if (destroy) util::FinDestroyUtil::destroy(set);
    onChange();
    return true;
}

FinActionSet* FinActionManager::getSet(int32_t index) const {
    if (!sets || index < 0 || static_cast<size_t>(index) >= sets->size()) return nullptr;
    return (*sets)[static_cast<size_t>(index)].get();
}

void FinActionManager::activateSet(int32_t index, FinInputDevice device, int32_t deviceID) {
    if (register_) register_->activate(index, device, deviceID);
    onChange();
}

FinActionSet* FinActionManager::getSetActivatedForDevice(FinInputDevice device, int32_t deviceID) const {
    if (!register_) return nullptr;
    const _FinActionManager::ActionSetRegister& r = *register_;
    // The entry of a per-device list, or −1.
    auto entry = [](const std::optional<std::vector<int32_t>>& list, int32_t id) {
        return list && id >= 0 && static_cast<size_t>(id) < list->size() ? (*list)[static_cast<size_t>(id)] : -1;
    };
    int32_t index = -1;
    switch (device) {
        case FinInputDevice::MOUSE: index = r.mouseSet; break;
        case FinInputDevice::KEYBOARD: index = r.keyboardSet; break;
        case FinInputDevice::GAMEPAD:
            if (deviceID == -2) index = entry(r.gamepadSets, FinG::gamepads ? FinG::gamepads->getFirstActiveGamepadID() : -1);
            else if (deviceID == -1) index = r.gamepadAllSet;
            else if (deviceID != -3) index = r.gamepadAllSet != -1 ? r.gamepadAllSet : entry(r.gamepadSets, deviceID);
            break;
        case FinInputDevice::STEAM_CONTROLLER:
            if (deviceID == -1) index = r.steamControllerAllSet;
            else if (deviceID != -3) index = r.steamControllerAllSet != -1 ? r.steamControllerAllSet : entry(r.steamControllerSets, deviceID);
            break;
        case FinInputDevice::ALL:
            if (deviceID == -1) index = r.gamepadAllSet;
            break;
        default: break;
    }
    return getSet(index);
}

void FinActionManager::onChange() {
    if (register_ && sets) register_->markActiveSets(*sets);
}

void FinActionManager::update() {
    if (register_ && sets) register_->update(*sets);
}

void FinActionManager::onStateSwitched() {
    if (!sets) return;
    switch (resetOnStateSwitch) {
        case ResetPolicy::NONE: break;
        case ResetPolicy::ALL_SETS:
            while (sets && !sets->empty()) {
                const runtime::Ref<FinActionSet> set = sets->front();
                sets->erase(sets->begin());
                util::FinDestroyUtil::destroy(set);
                onChange();
            }
            defaultSet = nullptr;
            break;
        case ResetPolicy::DEFAULT_SET_ONLY:
            if (defaultSet) removeSet(defaultSet, true);
            defaultSet = nullptr;
            break;
    }
}

namespace {

std::string modelText(const gamepad::FinGamepad& pad) {
    std::string text = gamepad::finGamepadModelEnum().constructors()[static_cast<size_t>(pad.model)].name;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void FinActionManager::onDeviceConnected(const runtime::Ref<gamepad::FinGamepad>& gamepad) {
    if (!gamepad) return;
    deviceConnected->dispatch3(toValue(FinInputDevice::GAMEPAD), runtime::Value(gamepad->id), runtime::Value(modelText(*gamepad)));
}

void FinActionManager::onDeviceDisconnected(const runtime::Ref<gamepad::FinGamepad>& gamepad) {
    if (!gamepad) return;
    const FinActionSet* set = getSetActivatedForDevice(FinInputDevice::GAMEPAD, gamepad->id);
    if (!set || !set->active) return;
    deviceDisconnected->dispatch3(toValue(FinInputDevice::GAMEPAD), runtime::Value(gamepad->id), runtime::Value(modelText(*gamepad)));
}

void FinActionManager::destroy() {
    leaveSignals_();
    if (sets) util::FinDestroyUtil::destroyArray(&*sets);
    sets.reset();
    register_ = util::FinDestroyUtil::destroy(register_);
}

}  // namespace finch::input::actions

RUNTIME_REGISTER_CLASS(finch::input::actions::_FinActionManager::ActionSetRegister,
                       "finch.input.actions._FinActionManager.ActionSetRegister", runtime::Object) {
    using namespace finch::input::actions;
    using _FinActionManager::ActionSetRegister;
    using runtime::Args;
    using runtime::Value;
    c.field("mouseSet", &ActionSetRegister::mouseSet).field("keyboardSet", &ActionSetRegister::keyboardSet);
    c.field("gamepadAllSet", &ActionSetRegister::gamepadAllSet).field("steamControllerAllSet", &ActionSetRegister::steamControllerAllSet);
    c.field("gamepadSets", &ActionSetRegister::gamepadSets).field("steamControllerSets", &ActionSetRegister::steamControllerSets);
    c.method("activate", 3, [](ActionSetRegister& r, Args a) {
        r.activate(runtime::arg<int32_t>(a, 0), runtime::arg<FinInputDevice>(a, 1), runtime::argOr(a, 2, -2));
        return Value();
    });
    c.method("setActivate", 4, [](ActionSetRegister& r, Args a) {
        r.setActivate(runtime::arg<int32_t>(a, 0), runtime::arg<FinInputDevice>(a, 1), runtime::argOr(a, 2, -2),
                      runtime::argOr(a, 3, true));
        return Value();
    });
    using Sets = std::vector<runtime::Ref<FinActionSet>>;
    c.method("markActiveSets", 1, [](ActionSetRegister& r, Args a) {
        Sets sets = runtime::arg<Sets>(a, 0);
        r.markActiveSets(sets);
        return Value();
    });
    c.method("syncDevice", 2, [](ActionSetRegister& r, Args a) {
        Sets sets = runtime::arg<Sets>(a, 1);
        r.syncDevice(runtime::arg<FinInputDevice>(a, 0), sets);
        return Value();
    });
    // The caller's list is cleared in place, as the manager's own lists are.
    c.method("clearSetFromArray", 2, [](ActionSetRegister&, Args a) {
        const auto list = runtime::arg<runtime::Ref<runtime::Array>>(a, 1);
        std::vector<Value>& items = list->edit();  // a list that refuses edits is refused before the sets change
        std::optional<std::vector<int32_t>> entries = runtime::fromValue<std::vector<int32_t>>(Value(list));
        ActionSetRegister::clearSetFromArray(runtime::argOr(a, 0, -1), entries);
        for (size_t i = 0; i < entries->size() && i < items.size(); ++i) items[i] = Value((*entries)[i]);
        return Value();
    });
    c.method("update", 1, [](ActionSetRegister& r, Args a) {
        Sets sets = runtime::arg<Sets>(a, 0);
        r.update(sets);
        return Value();
    });
    c.method("updateSteamInputs", 1, [](ActionSetRegister& r, Args a) {
        Sets sets = runtime::arg<Sets>(a, 0);
        r.updateSteamInputs(sets);
        return Value();
    });
    c.method("destroy", &ActionSetRegister::destroy);
}

RUNTIME_REGISTER_CLASS(finch::input::actions::FinActionManager, "finch.input.actions.FinActionManager", runtime::Object) {
    using namespace finch::input::actions;
    using runtime::Args;
    using runtime::Ref;
    using runtime::Value;
    c.field("sets", &FinActionManager::sets);
    c.field("register", &FinActionManager::register_).field("defaultSet", &FinActionManager::defaultSet);
    c.field("deviceDisconnected", &FinActionManager::deviceDisconnected).field("deviceConnected", &FinActionManager::deviceConnected);
    c.field("inputsChanged", &FinActionManager::inputsChanged);
    c.field("resetOnStateSwitch", &FinActionManager::resetOnStateSwitch);
    c.method("addAction", 2, [](FinActionManager& m, Args a) {
        return Value(m.addAction(runtime::argOr<Ref<FinAction>>(a, 0, nullptr), runtime::argOr(a, 1, 0)));
    });
    c.method("addSet", 1, [](FinActionManager& m, Args a) { return Value(m.addSet(runtime::arg<Ref<FinActionSet>>(a, 0))); });
    c.method("removeSet", 2, [](FinActionManager& m, Args a) {
        return Value(m.removeSet(runtime::argOr<Ref<FinActionSet>>(a, 0, nullptr), runtime::argOr(a, 1, true)));
    });
    c.method("getSet", 1, [](FinActionManager& m, Args a) { return Value(Ref<FinActionSet>(m.getSet(runtime::arg<int32_t>(a, 0)))); });
    c.method("activateSet", 3, [](FinActionManager& m, Args a) {
        m.activateSet(runtime::arg<int32_t>(a, 0), runtime::arg<FinInputDevice>(a, 1), runtime::arg<int32_t>(a, 2));
        return Value();
    });
    c.method("getSetActivatedForDevice", 2, [](FinActionManager& m, Args a) {
        return Value(Ref<FinActionSet>(
            m.getSetActivatedForDevice(runtime::arg<FinInputDevice>(a, 0), runtime::argOr(a, 1, -1))));
    });
    c.method("onChange", &FinActionManager::onChange).method("update", &FinActionManager::update);
    c.method("onStateSwitched", &FinActionManager::onStateSwitched).method("destroy", &FinActionManager::destroy);
    c.method("reset", &FinActionManager::reset).method("onFocus", &FinActionManager::onFocus);
    c.method("onFocusLost", &FinActionManager::onFocusLost);
    c.method("updateSteamControllers", &FinActionManager::updateSteamControllers);
    c.method("updateSteamOrigins", &FinActionManager::updateSteamOrigins);
    c.method("onDeviceConnected", 1, [](FinActionManager& m, Args a) {
        m.onDeviceConnected(runtime::argOr<Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr));
        return Value();
    });
    c.method("onDeviceDisconnected", 1, [](FinActionManager& m, Args a) {
        m.onDeviceDisconnected(runtime::argOr<Ref<finch::input::gamepad::FinGamepad>>(a, 0, nullptr));
        return Value();
    });
}
