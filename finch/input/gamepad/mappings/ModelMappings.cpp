#include "finch/input/gamepad/mappings/ModelMappings.h"

#include <array>
#include <climits>

#include "finch/input/gamepad/id/GamepadRawIDs.h"
#include "finch/input/gamepad/mappings/MappingReflection.h"
#include "runtime/ClassInfo.h"

namespace finch::input::gamepad::mappings {

namespace {

using id::Stick;

// Logical ids 0 to 31 of one translation table; `_` marks an id the table does not list.
constexpr int32_t _ = INT32_MIN;
using Table = std::array<int32_t, 32>;

// clang-format off
//                                A  B  X  Y  LS RS BK ST LC RC GUIDE     DU  DD  DL  DR  15 16 LT RT 19 20 21 22 23 24 25 TP TR PX PY E0  E1
constexpr Table kXInput       {{  6, 7, 8, 9, 15,16,10,12,13,14,-1,       17, 18, 19, 20, _, _, 4, 5, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kPS4          {{  6, 7, 8, 9, 15,16,10,12,13,14,11,       17, 18, 19, 20, _, _, 4, 5, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kMFi          {{  6, 7, 8, 9, 15,16,10,12,13,14,11,       17, 18, 19, 20, _, _, 4, 5, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kSwitchPro    {{  6, 7, 8, 9, 15,16,10,12,13,14,11,       17, 18, 19, 20, _, _, 4, 5, _, _, _, _, _, _, _, _, _, _, _, 21, _}};
constexpr Table kOUYA         {{  6, 7, 8, 9, 15,16, _, _,13,14,16777234, 17, 18, 19, 20, _, _, 4, 5, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kLogitech     {{  1, 2, 0, 3, 4, 5, 8, 9,10,11,-5,        16, 17, 18, 19, _, _, 6, 7, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kPSVita       {{  6, 7, 8, 9, 15,16,10,12, _, _, _,       17, 18, 19, 20, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
constexpr Table kJoyconLeft   {{  6, 7, 8, 9, 15,16, _,12,13, _, _,        _,  _,  _,  _, _, _, 4, _, _, _, _, _, _, _, _, _, _, _, _, 10, _}};
constexpr Table kJoyconRight  {{  6, 7, 8, 9, 15,16, _,12,13, _,11,        _,  _,  _,  _, _, _, _, 5, _, _, _, _, _, _, _, _, _, _, _, 10, _}};

constexpr Table kWiiNunchuk   {{  9,10,13,14, 11, _,16,15, _, _,17,        5,  6,  7,  8, _, _,12, _, _, _, _, _, _, _, _, 3, 2, _, _, _,  _}};
constexpr Table kWiiClassic   {{ 10, 9,11,12, 15,16,18,17, _, _,19,        5,  6,  7,  8, _, _,13,14, _, _, _, _, _, _, _, _, _, _, _, 20, 21}};
constexpr Table kWiiDefault   {{ 11,12, 9,10,  _, _,14,13, _, _,15,       22, 23, 24, 25, _, _, _, _, _, _, _, _, _, _, _, 2, 3, _, _, _,  _}};
constexpr Table kMayNunchuk   {{ 10,11, 8, 9, 15, _,12,13, _, _,19,        4,  5,  6,  7, _, _,14, _, _, _, _, _, _, _, _, _, _, 2, 3, _,  _}};
constexpr Table kMayClassic   {{ 10,11, 8, 9, 14,15,16,17, _, _,19,        4,  5,  6,  7, _, _,12,13, _, _, _, _, _, _, _, _, _, _, _, -1, -1}};
constexpr Table kMayDefault   {{ 10,11, 8, 9,  _, _,12,13, _, _,19,       22, 23, 24, 25, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _,  _}};
// clang-format on

// The direction ids answer from the model's own records (up, right, down, left), not from the
// mapping's current sticks. `_` when the table does not list the id.
int32_t lookup(const Table& table, const FinTypedGamepadAnalogStick* left, const FinTypedGamepadAnalogStick* right, int32_t ID) {
    if (ID >= 0 && ID < static_cast<int32_t>(table.size())) return table[static_cast<size_t>(ID)];
    const FinTypedGamepadAnalogStick* stick = ID >= 34 && ID <= 37 ? left : ID >= 38 && ID <= 41 ? right : nullptr;
    if (!stick) return _;
    switch ((ID - 34) % 4) {
        case 0: return stick->rawUp;
        case 1: return stick->rawRight;
        case 2: return stick->rawDown;
        default: return stick->rawLeft;
    }
}

}  // namespace

#define FIN_FIXED_GET_RAW_ID(Name, table, Ids, right)                                                     \
    int32_t Name::getRawID(int32_t ID) {                                                                  \
        const int32_t raw = lookup(table, id::Ids::LEFT_ANALOG_STICK.get(), right, ID);                   \
        return raw != _ ? raw : FinTypedGamepadMapping::getRawID(ID);                                     \
    }

FIN_FIXED_GET_RAW_ID(XInputMapping, kXInput, XInputID, id::XInputID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(PS4Mapping, kPS4, PS4ID, id::PS4ID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(MFiMapping, kMFi, MFiID, id::MFiID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(SwitchProMapping, kSwitchPro, SwitchProID, id::SwitchProID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(OUYAMapping, kOUYA, OUYAID, id::OUYAID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(LogitechMapping, kLogitech, LogitechID, id::LogitechID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(PSVitaMapping, kPSVita, PSVitaID, id::PSVitaID::RIGHT_ANALOG_STICK.get())
FIN_FIXED_GET_RAW_ID(SwitchJoyconLeftMapping, kJoyconLeft, SwitchJoyconLeftID, nullptr)
FIN_FIXED_GET_RAW_ID(SwitchJoyconRightMapping, kJoyconRight, SwitchJoyconRightID, nullptr)
#undef FIN_FIXED_GET_RAW_ID

void LogitechMapping::initValues() {
    leftStick = id::LogitechID::LEFT_ANALOG_STICK;
    rightStick = id::LogitechID::RIGHT_ANALOG_STICK;
}
void OUYAMapping::initValues() {
    leftStick = id::OUYAID::LEFT_ANALOG_STICK;
    rightStick = id::OUYAID::RIGHT_ANALOG_STICK;
}
void PS4Mapping::initValues() {
    leftStick = id::PS4ID::LEFT_ANALOG_STICK;
    rightStick = id::PS4ID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = true;
}
void PSVitaMapping::initValues() {
    leftStick = id::PSVitaID::LEFT_ANALOG_STICK;
    rightStick = id::PSVitaID::RIGHT_ANALOG_STICK;
}
bool PSVitaMapping::isAxisFlipped(int32_t axisID) {
    return axisID == id::PSVitaID::LEFT_ANALOG_STICK->y || axisID == id::PSVitaID::RIGHT_ANALOG_STICK->y;
}
void XInputMapping::initValues() {
    leftStick = id::XInputID::LEFT_ANALOG_STICK;
    rightStick = id::XInputID::RIGHT_ANALOG_STICK;
}
void MFiMapping::initValues() {
    leftStick = id::MFiID::LEFT_ANALOG_STICK;
    rightStick = id::MFiID::RIGHT_ANALOG_STICK;
}
void SwitchProMapping::initValues() {
    leftStick = id::SwitchProID::LEFT_ANALOG_STICK;
    rightStick = id::SwitchProID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    bottomIsAccept = false;
}
void SwitchJoyconLeftMapping::initValues() {
    leftStick = id::SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    supportsMotion = true;
    bottomIsAccept = false;
}
void SwitchJoyconRightMapping::initValues() {
    leftStick = id::SwitchJoyconRightID::LEFT_ANALOG_STICK;
    supportsMotion = true;
    bottomIsAccept = false;
}

// The Wii remotes: sticks follow the attachment, and so does the table.
#define FIN_WII_MAPPING(Name, Ids, nunchuk, classic, fallback, classicFallback)                                      \
    FinGamepadAttachment Name::set_attachment(FinGamepadAttachment value) {                                         \
        leftStick = value == FinGamepadAttachment::NONE ? id::Ids::REMOTE_DPAD : id::Ids::LEFT_ANALOG_STICK;        \
        rightStick = value == FinGamepadAttachment::WII_CLASSIC_CONTROLLER ? id::Ids::RIGHT_ANALOG_STICK : nullptr; \
        return FinTypedGamepadMapping::set_attachment(value);                                                       \
    }                                                                                                               \
    int32_t Name::getRawID(int32_t ID) {                                                                            \
        switch (attachment) {                                                                                       \
            case FinGamepadAttachment::WII_NUNCHUCK: return getRawNunchuk(ID);                                      \
            case FinGamepadAttachment::WII_CLASSIC_CONTROLLER: return getRawClassicController(ID);                  \
            case FinGamepadAttachment::NONE: break;                                                                 \
        }                                                                                                           \
        return getRawDefault(ID);                                                                                   \
    }                                                                                                               \
    int32_t Name::getRawNunchuk(int32_t ID) {                                                                       \
        const int32_t raw = lookup(nunchuk, id::Ids::LEFT_ANALOG_STICK.get(), nullptr, ID);                         \
        return raw != _ ? raw : FinTypedGamepadMapping::getRawID(ID);                                               \
    }                                                                                                               \
    int32_t Name::getRawClassicController(int32_t ID) {                                                             \
        const int32_t raw = lookup(classic, id::Ids::LEFT_ANALOG_STICK.get(), id::Ids::RIGHT_ANALOG_STICK.get(), ID); \
        return raw != _ ? raw : classicFallback(ID);                                                                \
    }                                                                                                               \
    int32_t Name::getRawDefault(int32_t ID) {                                                                       \
        const int32_t raw = lookup(fallback, nullptr, nullptr, ID);                                                 \
        return raw != _ ? raw : FinTypedGamepadMapping::getRawID(ID);                                               \
    }

FIN_WII_MAPPING(WiiRemoteMapping, WiiRemoteID, kWiiNunchuk, kWiiClassic, kWiiDefault, FinTypedGamepadMapping::getRawID)
// This model's classic table falls back to its default table before the base.
FIN_WII_MAPPING(MayflashWiiRemoteMapping, MayflashWiiRemoteID, kMayNunchuk, kMayClassic, kMayDefault, getRawDefault)
#undef FIN_WII_MAPPING

void WiiRemoteMapping::initValues() { supportsMotion = true; }
bool WiiRemoteMapping::isAxisFlipped(int32_t axisID) { return axisID == 4; }
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

}  // namespace finch::input::gamepad::mappings

#define FIN_REGISTER_MAPPING(Name)                                                                                      \
    RUNTIME_REGISTER_CLASS(finch::input::gamepad::mappings::Name, "finch.input.gamepad.mappings." #Name,                \
                           finch::input::gamepad::mappings::FinTypedGamepadMapping) {                                   \
        finch::input::gamepad::mappings::registerMappingMembers<finch::input::gamepad::mappings::Name>(c);              \
    }
#define FIN_REGISTER_WII_MAPPING(Name)                                                                                  \
    RUNTIME_REGISTER_CLASS(finch::input::gamepad::mappings::Name, "finch.input.gamepad.mappings." #Name,                \
                           finch::input::gamepad::mappings::FinTypedGamepadMapping) {                                   \
        using M = finch::input::gamepad::mappings::Name;                                                                \
        finch::input::gamepad::mappings::registerMappingMembers<M>(c);                                                  \
        c.method("getRawClassicController", 1, [](M& m, runtime::Args a) { return runtime::Value(m.getRawClassicController(runtime::argOr(a, 0, -1))); }); \
        c.method("getRawNunchuk", 1, [](M& m, runtime::Args a) { return runtime::Value(m.getRawNunchuk(runtime::argOr(a, 0, -1))); }); \
        c.method("getRawDefault", 1, [](M& m, runtime::Args a) { return runtime::Value(m.getRawDefault(runtime::argOr(a, 0, -1))); }); \
    }

FIN_REGISTER_MAPPING(LogitechMapping)
FIN_REGISTER_MAPPING(OUYAMapping)
FIN_REGISTER_MAPPING(PS4Mapping)
FIN_REGISTER_MAPPING(PSVitaMapping)
FIN_REGISTER_MAPPING(XInputMapping)
FIN_REGISTER_MAPPING(MFiMapping)
FIN_REGISTER_MAPPING(SwitchProMapping)
FIN_REGISTER_MAPPING(SwitchJoyconLeftMapping)
FIN_REGISTER_MAPPING(SwitchJoyconRightMapping)
FIN_REGISTER_WII_MAPPING(WiiRemoteMapping)
FIN_REGISTER_WII_MAPPING(MayflashWiiRemoteMapping)
