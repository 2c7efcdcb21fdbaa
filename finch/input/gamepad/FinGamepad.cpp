#include "finch/input/gamepad/FinGamepad.h"

#include <cmath>

#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/gamepad/mappings/ModelMappings.h"
#include "heron/ui/GameInputControl.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Limits.h"

namespace finch::input::gamepad {

FinGamepad::FinGamepad(int32_t id, FinGamepadManager* manager, std::optional<FinGamepadModel> modelArg)
    : id(id), manager(manager) {
    buttons.emplace();
    _deadZone = 0.15;
    axis.emplace(6, 0.0);
    deadZoneMode = FinGamepadDeadZoneMode::INDEPENDENT_AXES;
    connected = true;
    pressed = runtime::make<lists::FinGamepadButtonList>(FinInputState::PRESSED, this);
    released = runtime::make<lists::FinGamepadButtonList>(FinInputState::RELEASED, this);
    justPressed = runtime::make<lists::FinGamepadButtonList>(FinInputState::JUST_PRESSED, this);
    justReleased = runtime::make<lists::FinGamepadButtonList>(FinInputState::JUST_RELEASED, this);
    analog = runtime::make<lists::FinGamepadAnalogList>(this);
    motion = runtime::make<lists::FinGamepadMotionValueList>(this);
    pointer = runtime::make<lists::FinGamepadPointerValueList>(this);
    const FinGamepadModel chosen = modelArg.value_or(FinGamepadModel::XINPUT);
    model = chosen;
    mapping = createMappingForModel(chosen);
    detectedModel = chosen;
}

FinGamepadModel FinGamepad::set_model(FinGamepadModel value) {
    model = value;
    mapping = createMappingForModel(value);
    return value;
}

runtime::Ref<mappings::FinTypedGamepadMapping> FinGamepad::createMappingForModel(FinGamepadModel value) const {
    const FinGamepadAttachment* a = attachment ? &*attachment : nullptr;
    switch (value) {
        case FinGamepadModel::LOGITECH: return mappings::makeMapping<mappings::LogitechMapping>(a);
        case FinGamepadModel::OUYA: return mappings::makeMapping<mappings::OUYAMapping>(a);
        case FinGamepadModel::PS4: return mappings::makeMapping<mappings::PS4Mapping>(a);
        case FinGamepadModel::PSVITA: return mappings::makeMapping<mappings::PSVitaMapping>(a);
        case FinGamepadModel::XINPUT: return mappings::makeMapping<mappings::XInputMapping>(a);
        case FinGamepadModel::MAYFLASH_WII_REMOTE: return mappings::makeMapping<mappings::MayflashWiiRemoteMapping>(a);
        case FinGamepadModel::WII_REMOTE: return mappings::makeMapping<mappings::WiiRemoteMapping>(a);
        case FinGamepadModel::MFI: return mappings::makeMapping<mappings::MFiMapping>(a);
        case FinGamepadModel::SWITCH_PRO: return mappings::makeMapping<mappings::SwitchProMapping>(a);
        case FinGamepadModel::SWITCH_JOYCON_LEFT: return mappings::makeMapping<mappings::SwitchJoyconLeftMapping>(a);
        case FinGamepadModel::SWITCH_JOYCON_RIGHT: return mappings::makeMapping<mappings::SwitchJoyconRightMapping>(a);
        case FinGamepadModel::UNKNOWN: break;
    }
    return mappings::makeMapping<mappings::XInputMapping>(a);
}

FinGamepadButton* FinGamepad::getButton(int32_t RawID) {
    // Below -1 the slot could never be kept, and a destroyed gamepad has no buttons to keep.
    if (RawID < 0 || !buttons) return nullptr;
    // The list is indexed by raw id: one given by name meets the element limit before it grows it.
    runtime::limits::within(RawID, runtime::limits::MaxElements - 1, "Gamepad button id");
    auto& all = *buttons;
    const auto index = static_cast<size_t>(RawID);
    if (index >= all.size()) all.resize(index + 1);
    if (!all[index]) all[index] = runtime::make<FinGamepadButton>(RawID);
    return all[index].get();
}

double FinGamepad::get_deadZone() const {
    if (auto* m = manager.get(); m && m->globalDeadZone) return *m->globalDeadZone;
    return _deadZone;
}

const FinTypedGamepadAnalogStick* FinGamepad::stickOfAxis(int32_t RawID) const {
    if (const auto* l = mapping->leftStick.get(); l && (l->x == RawID || l->y == RawID)) return l;
    if (const auto* r = mapping->rightStick.get(); r && (r->x == RawID || r->y == RawID)) return r;
    return nullptr;
}

bool FinGamepad::isAxisForAnalogStick(int32_t RawID) const { return stickOfAxis(RawID) != nullptr; }

double FinGamepad::getAxisValue(int32_t RawID) const {
    if (RawID == -1) return 0;
    double value = 0;
    if (_device && _device->enabled && RawID >= 0 && RawID < _device->get_numControls())
        value = _device->__controls[static_cast<size_t>(RawID)]->value;
    if (isAxisForAnalogStick(RawID) && mapping->isAxisFlipped(RawID)) value = -value;
    return value;
}

double FinGamepad::getAxis(int32_t ID) const {
    const double v = getAxisValue(mapping->getRawID(ID));
    return std::fabs(v) > get_deadZone() ? v : 0;
}

double FinGamepad::getAnalogAxisValueIndependent(int32_t RawID) const {
    const double v = getAxisValue(RawID);
    return std::fabs(v) > get_deadZone() ? v : 0;
}

double FinGamepad::getAnalogAxisValueCircular(const FinTypedGamepadAnalogStick* stick, int32_t RawID) const {
    if (!stick) return 0;
    const double x = getAxisValue(stick->x);
    const double y = getAxisValue(stick->y);
    return std::sqrt(x * x + y * y) > get_deadZone() ? getAxisValue(RawID) : 0;
}

double FinGamepad::getAnalogXAxisValue(const FinTypedGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    return deadZoneMode == FinGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                             : getAnalogAxisValueIndependent(stick->x);
}

double FinGamepad::getAnalogYAxisValue(const FinTypedGamepadAnalogStick* stick) const {
    if (!stick) return 0;
    return deadZoneMode == FinGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                             : getAnalogAxisValueIndependent(stick->y);
}

bool FinGamepad::anyButton(int32_t state) const {
    if (!buttons) return false;
    for (const auto& button : *buttons)
        if (button && button->hasState(state)) return true;
    return false;
}

bool FinGamepad::anyInput() const {
    if (anyButton(FinInputState::PRESSED)) return true;
    if (axis)
        for (double v : *axis)
            if (v != 0) return true;
    return false;
}

bool FinGamepad::hasState(int32_t ID, int32_t state) const {
    if (ID == -2) return anyButton(state);
    if (ID == -1) return !anyButton(state);
    if (!buttons) return false;
    const int32_t raw = mapping->getRawID(ID);
    if (raw < 0 || raw >= static_cast<int32_t>(buttons->size())) return false;
    const auto& button = (*buttons)[static_cast<size_t>(raw)];
    return button && button->hasState(state);
}

void FinGamepad::update() {
    if (!_device || !buttons) return;
    const int32_t count = _device->get_numControls();
    for (int32_t i = 0; i < count; ++i) {
        const double value = _device->__controls[static_cast<size_t>(i)]->valueForStep_();
        FinGamepadButton* button = getButton(i);
        if (isAxisForAnalogStick(i)) handleAxisMove(i, value, button->value);
        button->value = value;
        const double d = get_deadZone();
        if (std::fabs(value) < d) button->release();
        else if (std::fabs(value) > d) button->press();
    }
    for (size_t i = 0; i < buttons->size(); ++i)
        if (const auto& button = (*buttons)[i]) button->update();
}

void FinGamepad::handleAxisMove(int32_t RawID, double value, double previous) {
    if (mapping->isAxisFlipped(RawID)) {
        value = -value;
        previous = -previous;
    }
    const FinTypedGamepadAnalogStick* stick = stickOfAxis(RawID);
    // Called directly for an axis of no stick, there is no direction to drive.
    if (!stick) return;
    if (stick->mode == FinAnalogToDigitalMode::ONLY_ANALOG) return;
    handleAxisMoveSub(stick, RawID, value, previous, 1);
    handleAxisMoveSub(stick, RawID, value, previous, -1);
}

void FinGamepad::handleAxisMoveSub(const FinTypedGamepadAnalogStick* stick, int32_t RawID, double value, double previous,
                                   double direction) {
    if (!stick) return;
    int32_t digital = -1;
    if (RawID == stick->x) digital = direction < 0 ? stick->rawLeft : stick->rawRight;
    else if (RawID == stick->y) digital = direction < 0 ? stick->rawUp : stick->rawDown;
    const double t = stick->digitalThreshold;
    const double v = direction * value;
    const double o = direction * previous;
    if (v > t && o <= t) {
        if (auto* b = getButton(digital)) b->press();
    } else if (v <= t && o > t) {
        if (auto* b = getButton(digital)) b->release();
    }
}

runtime::Value FinGamepad::modelValue_() const {
    return runtime::Value(finGamepadModelEnum().singleton(static_cast<int32_t>(model)));
}

void FinGamepad::reset() {
    if (buttons)
        for (const auto& button : *buttons)
            if (button) button->reset();
    if (axis)
        for (double& v : *axis) v = 0;
}

void FinGamepad::destroy() {
    connected = false;
    buttons.reset();
    axis.reset();
    manager = nullptr;
}

}  // namespace finch::input::gamepad

namespace {

using finch::input::gamepad::FinGamepad;
using runtime::Args;
using runtime::Value;

const finch::input::gamepad::FinTypedGamepadAnalogStick* stickArg(Args a, size_t i) {
    return runtime::arg<runtime::Ref<finch::input::gamepad::FinTypedGamepadAnalogStick>>(a, i).get();
}

}  // namespace

RUNTIME_REGISTER_CLASS(finch::input::gamepad::FinGamepadButton, "finch.input.gamepad.FinGamepadButton", finch::input::FinInput) {
    using finch::input::gamepad::FinGamepadButton;
    c.field("value", &FinGamepadButton::value);
    c.constructor([](Args a) { return runtime::make<FinGamepadButton>(runtime::argOr(a, 0, -1)); });
}

RUNTIME_REGISTER_CLASS(finch::input::gamepad::FinGamepad, "finch.input.gamepad.FinGamepad", runtime::Object) {
    using namespace finch::input::gamepad;
    c.field("id", &FinGamepad::id);
    c.field("model", &FinGamepad::model).property("model", &FinGamepad::modelValue_, &FinGamepad::set_model);
    c.field("detectedModel", &FinGamepad::detectedModel);
    c.field("mapping", &FinGamepad::mapping).field("connected", &FinGamepad::connected);
    c.field("attachment", &FinGamepad::attachment);
    c.property("deadZone", &FinGamepad::get_deadZone, nullptr);
    c.field("deadZoneMode", &FinGamepad::deadZoneMode);
    c.field("pressed", &FinGamepad::pressed).field("released", &FinGamepad::released);
    c.field("justPressed", &FinGamepad::justPressed).field("justReleased", &FinGamepad::justReleased);
    c.field("analog", &FinGamepad::analog).field("motion", &FinGamepad::motion).field("pointer", &FinGamepad::pointer);
    // Every reader of the two arrays takes them as they come: any length, null slots, or none at all.
    c.field("axis", &FinGamepad::axis);
    c.field(
        "manager", [](FinGamepad& g) { return Value(runtime::Ref<FinGamepadManager>(g.manager.get())); },
        [](FinGamepad& g, const Value& v) { g.manager = v.as<FinGamepadManager>().get(); });
    c.field("_deadZone", &FinGamepad::_deadZone).field("_device", &FinGamepad::_device);
    c.field("buttons", &FinGamepad::buttons);
    c.method("update", &FinGamepad::update).method("reset", &FinGamepad::reset).method("destroy", &FinGamepad::destroy);
    c.method("set_model", &FinGamepad::set_model).method("createMappingForModel", &FinGamepad::createMappingForModel);
    c.method("getButton", 1, [](FinGamepad& g, Args a) { return Value(runtime::Ref<FinGamepadButton>(g.getButton(runtime::argOr(a, 0, -1)))); });
    c.method("get_deadZone", &FinGamepad::get_deadZone);
    c.method("getAxisValue", &FinGamepad::getAxisValue).method("getAxis", &FinGamepad::getAxis);
    c.method("getAnalogAxisValueIndependent", &FinGamepad::getAnalogAxisValueIndependent);
    c.method("getAnalogAxisValueCircular", 2,
             [](FinGamepad& g, Args a) { return Value(g.getAnalogAxisValueCircular(stickArg(a, 0), runtime::argOr(a, 1, -1))); });
    c.method("getAnalogXAxisValue", 1, [](FinGamepad& g, Args a) { return Value(g.getAnalogXAxisValue(stickArg(a, 0))); });
    c.method("getAnalogYAxisValue", 1, [](FinGamepad& g, Args a) { return Value(g.getAnalogYAxisValue(stickArg(a, 0))); });
    c.method("getYAxisRaw", 1, [](FinGamepad& g, Args a) { return Value(g.getYAxisRaw(stickArg(a, 0))); });
    c.method("isAxisForAnalogStick", &FinGamepad::isAxisForAnalogStick);
    c.method("anyButton", 1, [](FinGamepad& g, Args a) { return Value(g.anyButton(runtime::argOr(a, 0, finch::input::FinInputState::PRESSED))); });
    c.method("anyInput", &FinGamepad::anyInput);
    c.method("handleAxisMove", &FinGamepad::handleAxisMove);
    c.method("handleAxisMoveSub", 5, [](FinGamepad& g, Args a) {
        g.handleAxisMoveSub(stickArg(a, 0), runtime::argOr(a, 1, -1), runtime::argOr(a, 2, 0.0), runtime::argOr(a, 3, 0.0),
                            runtime::argOr(a, 4, 1.0));
        return Value();
    });
    c.constructor([](Args a) {
        return runtime::make<FinGamepad>(runtime::argOr(a, 0, 0),
                                         runtime::argOr<runtime::Ref<FinGamepadManager>>(a, 1, nullptr).get(),
                                         runtime::arg<std::optional<FinGamepadModel>>(a, 2));
    });
}
