#include "finch/input/gamepad/FinGamepadManager.h"

#include <algorithm>
#include <cctype>

#include "finch/util/FinDestroyUtil.h"
#include "heron/events/GameInputEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Limits.h"
#include "runtime/ValueConversions.h"

namespace finch::input::gamepad {

using heron::ui::GameInput;
using heron::ui::GameInputDevice;

namespace {

runtime::Ref<GameInput>& gameInputSlot() {
    // Made on first use so that it never depends on the order of static initialisation, and
    // never destroyed: a manager still held at exit (FinG.gamepads) leaves it in its destructor.
    static auto* input = new runtime::Ref<GameInput>(runtime::make<GameInput>());
    return *input;
}

}  // namespace

runtime::Ref<GameInput>& FinGamepadManager::_gameInput() { return gameInputSlot(); }

FinGamepadManager::FinGamepadManager() {
    _activeGamepads.clear();
    _gamepads.emplace();
    acceptMode = FinGamepadAcceptMode::BOTTOM;
    deviceConnected = runtime::make<util::_FinSignal::FinSignal1>();
    deviceDisconnected = runtime::make<util::_FinSignal::FinSignal1>();
    // The registry is class-wide and outlives managers: the destructor takes these back off.
    addedListener_ = heron::events::EventListener::bind(this, &FinGamepadManager::onDeviceAdded);
    removedListener_ = heron::events::EventListener::bind(this, &FinGamepadManager::onDeviceRemoved);
    // Registering for "deviceAdded" replays every device the registry already holds.
    listenedOn_ = _gameInput();
    // A constructor that fails after this takes the listeners back: they reach this manager raw.
    try {
        listenedOn_->addEventListener("deviceAdded", addedListener_);
        listenedOn_->addEventListener("deviceRemoved", removedListener_);
        const int32_t count = GameInput::numDevices;
        for (int32_t i = 0; i < count; ++i) addGamepad(GameInput::getDeviceAt(i));
    } catch (...) {
        leaveRegistry_();
        throw;
    }
}

FinGamepadManager::~FinGamepadManager() { leaveRegistry_(); }

void FinGamepadManager::leaveRegistry_() {
    if (!addedListener_.isNull() && listenedOn_) {
        listenedOn_->removeEventListener("deviceAdded", addedListener_);
        listenedOn_->removeEventListener("deviceRemoved", removedListener_);
    }
}

void FinGamepadManager::addGamepad(const runtime::Ref<GameInputDevice>& device) {
    if (!device) return;
    device->enabled = true;
    const int32_t id = findGamepadIndex(device);
    if (id < 0) return;
    const FinGamepadModel model = getModelFromDeviceName(device->name);
    runtime::Ref<FinGamepad> gamepad = createByID(id, model);
    gamepad->_device = device;
    deviceConnected->dispatch1(runtime::Value(gamepad));
}

int32_t FinGamepadManager::findGamepadIndex(const runtime::Ref<GameInputDevice>& device) const {
    if (!device || !_gamepads) return -1;
    bool listed = false;
    for (int32_t i = 0; i < GameInput::numDevices && !listed; ++i) listed = GameInput::getDeviceAt(i) == device;
    if (!listed) return -1;
    const auto& pads = *_gamepads;
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i] && pads[i]->_device == device) return static_cast<int32_t>(i);
    for (size_t i = 0; i < pads.size(); ++i)
        if (!pads[i]) return static_cast<int32_t>(i);
    return static_cast<int32_t>(pads.size());
}

runtime::Ref<FinGamepad> FinGamepadManager::createByID(int32_t id, std::optional<FinGamepadModel> model) {
    if (id < 0 || !_gamepads) return nullptr;
    // The list is indexed by id: an id given by name meets the element limit before it grows it.
    runtime::limits::within(id, runtime::limits::MaxElements - 1, "Gamepad id");
    auto& pads = *_gamepads;
    const auto index = static_cast<size_t>(id);
    runtime::Ref<FinGamepad> gamepad = index < pads.size() ? pads[index] : nullptr;
    if (!gamepad) {
        gamepad = runtime::make<FinGamepad>(id, this, model);
        if (index >= pads.size()) pads.resize(index + 1);
        pads[index] = gamepad;
        const size_t length = _activeGamepads.size();
        bool placed = false;
        for (size_t i = 0; i < length && !placed; ++i)
            if (!_activeGamepads[i]) {
                _activeGamepads[i] = gamepad;
                placed = true;
            }
        if (!placed) _activeGamepads.push_back(gamepad);
    }
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

void FinGamepadManager::removeByID(int32_t id) {
    if (!_gamepads || id < 0 || id >= static_cast<int32_t>(_gamepads->size())) return;
    runtime::Ref<FinGamepad> gamepad = (*_gamepads)[static_cast<size_t>(id)];
    if (!gamepad) return;
    (*_gamepads)[static_cast<size_t>(id)] = nullptr;
    if (auto it = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad); it != _activeGamepads.end()) {
        *it = nullptr;
        deviceDisconnected->dispatch1(runtime::Value(gamepad));
    }
    util::FinDestroyUtil::destroy(gamepad);
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

void FinGamepadManager::removeGamepad(const runtime::Ref<GameInputDevice>& device) {
    if (!device || !_gamepads) return;
    const size_t length = _gamepads->size();
    for (size_t i = 0; i < length && _gamepads; ++i) {
        if (i >= _gamepads->size()) break;
        const auto& gamepad = (*_gamepads)[i];
        if (gamepad && gamepad->_device == device) removeByID(static_cast<int32_t>(i));
    }
}

FinGamepadModel FinGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    if (!name) return FinGamepadModel::UNKNOWN;
    std::string n;
    for (char ch : *name) {
        if (ch == '-' || ch == '_') continue;
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    auto has = [&n](const char* part) { return n.find(part) != std::string::npos; };
    if (has("ouya")) return FinGamepadModel::OUYA;
    if (has("wireless controller") || has("ps4")) return FinGamepadModel::PS4;
    if (has("logitech")) return FinGamepadModel::LOGITECH;
    if ((has("xbox") && has("360")) || has("xinput")) return FinGamepadModel::XINPUT;
    if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return FinGamepadModel::WII_REMOTE;
    if (has("mayflash wiimote pc adapter")) return FinGamepadModel::MAYFLASH_WII_REMOTE;
    if (has("pro controller") || has("joycon l+r")) return FinGamepadModel::SWITCH_PRO;
    if (has("joycon (l)")) return FinGamepadModel::SWITCH_JOYCON_LEFT;
    if (has("joycon (r)")) return FinGamepadModel::SWITCH_JOYCON_RIGHT;
    if (has("mfi")) return FinGamepadModel::MFI;
    return FinGamepadModel::UNKNOWN;
}

runtime::Ref<FinGamepad> FinGamepadManager::getFirstActiveGamepad() const {
    if (!_gamepads) return nullptr;
    for (const auto& gamepad : *_gamepads)
        if (gamepad && gamepad->anyInput()) return gamepad;
    return nullptr;
}

int32_t FinGamepadManager::getFirstActiveGamepadID() const {
    auto gamepad = getFirstActiveGamepad();
    return gamepad ? gamepad->id : -1;
}

bool FinGamepadManager::anyHasState(int32_t id, int32_t state) const {
    if (!_gamepads) return false;
    for (const auto& gamepad : *_gamepads)
        if (gamepad && gamepad->hasState(id, state)) return true;
    return false;
}

void FinGamepadManager::onDeviceAdded(heron::events::Event& event) {
    if (auto* e = dynamic_cast<heron::events::GameInputEvent*>(&event)) addGamepad(e->device);
}

void FinGamepadManager::onDeviceRemoved(heron::events::Event& event) {
    if (auto* e = dynamic_cast<heron::events::GameInputEvent*>(&event)) removeGamepad(e->device);
}

void FinGamepadManager::update() {
    if (!_gamepads) return;
    for (size_t i = 0; i < _gamepads->size(); ++i)
        if (const auto& gamepad = (*_gamepads)[i]) gamepad->update();
}

void FinGamepadManager::reset() {
    if (!_gamepads) return;
    for (size_t i = 0; i < _gamepads->size(); ++i)
        if (const auto& gamepad = (*_gamepads)[i]) gamepad->reset();
}

void FinGamepadManager::destroy() {
    if (_gamepads) util::FinDestroyUtil::destroyArray(&*_gamepads);
    _gamepads.reset();
    firstActive = nullptr;
    lastActive = nullptr;
    if (!addedListener_.isNull() && listenedOn_) {
        listenedOn_->removeEventListener("deviceAdded", addedListener_);
        listenedOn_->removeEventListener("deviceRemoved", removedListener_);
    }
    addedListener_ = heron::events::EventListener();
    removedListener_ = heron::events::EventListener();
    listenedOn_ = nullptr;
}

}  // namespace finch::input::gamepad

RUNTIME_REGISTER_CLASS(finch::input::gamepad::FinGamepadManager, "finch.input.gamepad.FinGamepadManager", runtime::Object) {
    using namespace finch::input::gamepad;
    using runtime::Args;
    using runtime::Value;
    auto deviceArg = [](Args a) { return runtime::argOr<runtime::Ref<heron::ui::GameInputDevice>>(a, 0, nullptr); };
    c.field("firstActive", &FinGamepadManager::firstActive).field("lastActive", &FinGamepadManager::lastActive);
    c.field(
        "globalDeadZone", [](FinGamepadManager& m) { return m.globalDeadZone ? Value(*m.globalDeadZone) : Value(); },
        [](FinGamepadManager& m, const Value& v) {
            m.globalDeadZone = v.isNull() ? std::nullopt : std::optional<double>(v.toFloat());
        });
    c.field("deviceConnected", &FinGamepadManager::deviceConnected).field("deviceDisconnected", &FinGamepadManager::deviceDisconnected);
    c.field("acceptMode", &FinGamepadManager::acceptMode);
    // Every walk of the two lists skips null slots and reads the length afresh.
    c.field("_gamepads", &FinGamepadManager::_gamepads).field("_activeGamepads", &FinGamepadManager::_activeGamepads);
    c.staticField(
        "_gameInput", [] { return Value(FinGamepadManager::_gameInput()); },
        [](const Value& v) { FinGamepadManager::_gameInput() = v.as<heron::ui::GameInput>(); });
    c.method("addGamepad", 1, [deviceArg](FinGamepadManager& m, Args a) { m.addGamepad(deviceArg(a)); return Value(); });
    c.method("createByID", 2, [](FinGamepadManager& m, Args a) {
        return Value(m.createByID(runtime::argOr(a, 0, 0), runtime::arg<std::optional<FinGamepadModel>>(a, 1)));
    });
    c.method("removeByID", &FinGamepadManager::removeByID);
    c.method("removeGamepad", 1, [deviceArg](FinGamepadManager& m, Args a) { m.removeGamepad(deviceArg(a)); return Value(); });
    c.method("findGamepadIndex", 1, [deviceArg](FinGamepadManager& m, Args a) { return Value(m.findGamepadIndex(deviceArg(a))); });
    c.method("getModelFromDeviceName", 1, [](FinGamepadManager&, Args a) {
        const Value name = runtime::arg<Value>(a, 0);
        const auto model = FinGamepadManager::getModelFromDeviceName(name.isNull() ? std::nullopt : std::optional<std::string>(name.toString()));
        return Value(finGamepadModelEnum().singleton(static_cast<int32_t>(model)));
    });
    c.method("getFirstActiveGamepad", &FinGamepadManager::getFirstActiveGamepad);
    c.method("getFirstActiveGamepadID", &FinGamepadManager::getFirstActiveGamepadID);
    c.method("anyHasState", &FinGamepadManager::anyHasState);
    c.method("onDeviceAdded", 1, [](FinGamepadManager& m, Args a) {
        m.onDeviceAdded(*runtime::arg<runtime::Ref<heron::events::Event>>(a, 0));
        return Value();
    });
    c.method("onDeviceRemoved", 1, [](FinGamepadManager& m, Args a) {
        m.onDeviceRemoved(*runtime::arg<runtime::Ref<heron::events::Event>>(a, 0));
        return Value();
    });
    c.method("update", &FinGamepadManager::update).method("reset", &FinGamepadManager::reset);
    c.method("onFocus", &FinGamepadManager::onFocus).method("onFocusLost", &FinGamepadManager::onFocusLost);
    c.method("destroy", &FinGamepadManager::destroy);
    c.constructor([](Args) { return runtime::make<FinGamepadManager>(); });
}
