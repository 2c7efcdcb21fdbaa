// The mapping and stick-record tables, checked against their tables as written in prose form:
// every model × logical id 0–43, under every attachment and accept mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "finch/FinG.h"
#include "finch/input/gamepad/FinGamepad.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/gamepad/id/GamepadRawIDs.h"
#include "finch/input/gamepad/mappings/ModelMappings.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace {

using namespace finch::input::gamepad;
using namespace finch::input::gamepad::mappings;

// clang-format off
const char* const kFixedTables = R"(
| Logical id | XInput | PS4 | MFi | SwitchPro | OUYA | Logitech | PSVita | JoyconLeft | JoyconRight |
| 0 `A` | 6 | 6 | 6 | 6 | 6 | 1 | 6 | 6 | 6 |
| 1 `B` | 7 | 7 | 7 | 7 | 7 | 2 | 7 | 7 | 7 |
| 2 `X` | 8 | 8 | 8 | 8 | 8 | 0 | 8 | 8 | 8 |
| 3 `Y` | 9 | 9 | 9 | 9 | 9 | 3 | 9 | 9 | 9 |
| 4 `LEFT_SHOULDER` | 15 | 15 | 15 | 15 | 15 | 4 | 15 | 15 | 15 |
| 5 `RIGHT_SHOULDER` | 16 | 16 | 16 | 16 | 16 | 5 | 16 | 16 | 16 |
| 6 `BACK` | 10 | 10 | 10 | 10 | - | 8 | 10 | - | - |
| 7 `START` | 12 | 12 | 12 | 12 | - | 9 | 12 | 12 | 12 |
| 8 `LEFT_STICK_CLICK` | 13 | 13 | 13 | 13 | 13 | 10 | - | 13 | 13 |
| 9 `RIGHT_STICK_CLICK` | 14 | 14 | 14 | 14 | 14 | 11 | - | - | - |
| 10 `GUIDE` | -1 | 11 | 11 | 11 | 16777234 | -5 | - | - | 11 |
| 11 `DPAD_UP` | 17 | 17 | 17 | 17 | 17 | 16 | 17 | - | - |
| 12 `DPAD_DOWN` | 18 | 18 | 18 | 18 | 18 | 17 | 18 | - | - |
| 13 `DPAD_LEFT` | 19 | 19 | 19 | 19 | 19 | 18 | 19 | - | - |
| 14 `DPAD_RIGHT` | 20 | 20 | 20 | 20 | 20 | 19 | 20 | - | - |
| 17 `LEFT_TRIGGER` | 4 | 4 | 4 | 4 | 4 | 6 | - | 4 | - |
| 18 `RIGHT_TRIGGER` | 5 | 5 | 5 | 5 | 5 | 7 | - | - | 5 |
| 30 `EXTRA_0` | - | - | - | 21 | - | - | - | 10 | 10 |
| 34 `LEFT_STICK_DIGITAL_UP` | L up | L up | L up | L up | L up | L up | L up | L up | L up |
| 35 `LEFT_STICK_DIGITAL_RIGHT` | L right | L right | L right | L right | L right | L right | L right | L right | L right |
| 36 `LEFT_STICK_DIGITAL_DOWN` | L down | L down | L down | L down | L down | L down | L down | L down | L down |
| 37 `LEFT_STICK_DIGITAL_LEFT` | L left | L left | L left | L left | L left | L left | L left | L left | L left |
| 38 `RIGHT_STICK_DIGITAL_UP` | R up | R up | R up | R up | R up | R up | R up | - | - |
| 39 `RIGHT_STICK_DIGITAL_RIGHT` | R right | R right | R right | R right | R right | R right | R right | - | - |
| 40 `RIGHT_STICK_DIGITAL_DOWN` | R down | R down | R down | R down | R down | R down | R down | - | - |
| 41 `RIGHT_STICK_DIGITAL_LEFT` | R left | R left | R left | R left | R left | R left | R left | - | - |
)";

const char* const kWiiTables = R"(
| Logical id | Wii nunchuk | Wii classic | Wii default | Mayflash nunchuk | Mayflash classic | Mayflash default |
| 0 `A` | 9 | 10 | 11 | 10 | 10 | 10 |
| 1 `B` | 10 | 9 | 12 | 11 | 11 | 11 |
| 2 `X` | 13 | 11 | 9 | 8 | 8 | 8 |
| 3 `Y` | 14 | 12 | 10 | 9 | 9 | 9 |
| 4 `LEFT_SHOULDER` | 11 | 15 | - | 15 | 14 | - |
| 5 `RIGHT_SHOULDER` | - | 16 | - | - | 15 | - |
| 6 `BACK` | 16 | 18 | 14 | 12 | 16 | 12 |
| 7 `START` | 15 | 17 | 13 | 13 | 17 | 13 |
| 10 `GUIDE` | 17 | 19 | 15 | 19 | 19 | 19 |
| 11 `DPAD_UP` | 5 | 5 | 22 | 4 | 4 | 22 |
| 12 `DPAD_DOWN` | 6 | 6 | 23 | 5 | 5 | 23 |
| 13 `DPAD_LEFT` | 7 | 7 | 24 | 6 | 6 | 24 |
| 14 `DPAD_RIGHT` | 8 | 8 | 25 | 7 | 7 | 25 |
| 17 `LEFT_TRIGGER` | 12 | 13 | - | 14 | 12 | - |
| 18 `RIGHT_TRIGGER` | - | 14 | - | - | 13 | - |
| 26 `TILT_PITCH` | 3 | - | 2 | - | - | - |
| 27 `TILT_ROLL` | 2 | - | 3 | - | - | - |
| 28 `POINTER_X` | - | - | - | 2 | - | - |
| 29 `POINTER_Y` | - | - | - | 3 | - | - |
| 30 `EXTRA_0` | - | 20 | - | - | -1 | - |
| 31 `EXTRA_1` | - | 21 | - | - | -1 | - |
| 34 to 37 (left stick directions) | L up, L right, L down, L left | L up, L right, L down, L left | - | L up, L right, L down, L left | L up, L right, L down, L left | - |
| 38 to 41 (right stick directions) | - | R up, R right, R down, R left | - | - | R up, R right, R down, R left | - |
)";

const char* const kStickRecords = R"(
| `LogitechID` | `LEFT_ANALOG_STICK` | 0 | 1 | 24 | 25 | 26 | 27 | default | default |
| `LogitechID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 28 | 29 | 30 | 31 | default | default |
| `OUYAID` | `LEFT_ANALOG_STICK` | 0 | 1 | 23 | 24 | 25 | 26 | default | default |
| `OUYAID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 27 | 28 | 29 | 30 | default | default |
| `PS4ID` | `LEFT_ANALOG_STICK` | 0 | 1 | 22 | 23 | 24 | 25 | default | default |
| `PS4ID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 26 | 27 | 28 | 29 | default | default |
| `PSVitaID` | `LEFT_ANALOG_STICK` | 0 | 1 | 21 | 22 | 23 | 24 | default | default |
| `PSVitaID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 25 | 26 | 27 | 28 | default | default |
| `XInputID` | `LEFT_ANALOG_STICK` | 0 | 1 | 21 | 22 | 23 | 24 | default | default |
| `XInputID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 25 | 26 | 27 | 28 | default | default |
| `MayflashWiiRemoteID` | `REMOTE_DPAD` | 0 | 1 | 22 | 23 | 24 | 25 | 0.5 | ONLY_DIGITAL |
| `MayflashWiiRemoteID` | `LEFT_ANALOG_STICK` | 0 | 1 | 26 | 27 | 28 | 29 | default | default |
| `MayflashWiiRemoteID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 30 | 31 | 32 | 33 | default | default |
| `WiiRemoteID` | `REMOTE_DPAD` | 0 | 1 | 22 | 23 | 24 | 25 | 0.5 | ONLY_DIGITAL |
| `WiiRemoteID` | `LEFT_ANALOG_STICK` | 0 | 1 | 28 | 29 | 30 | 31 | default | default |
| `WiiRemoteID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 32 | 33 | 34 | 35 | default | default |
| `MFiID` | `LEFT_ANALOG_STICK` | 0 | 1 | 21 | 22 | 23 | 24 | default | default |
| `MFiID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 25 | 26 | 27 | 28 | default | default |
| `SwitchProID` | `LEFT_ANALOG_STICK` | 0 | 1 | 22 | 23 | 24 | 25 | default | default |
| `SwitchProID` | `RIGHT_ANALOG_STICK` | 2 | 3 | 26 | 27 | 28 | 29 | default | default |
| `SwitchJoyconLeftID` | `LEFT_ANALOG_STICK` | 0 | 1 | 22 | 23 | 24 | 25 | default | default |
| `SwitchJoyconRightID` | `LEFT_ANALOG_STICK` | 0 | 1 | 22 | 23 | 24 | 25 | default | default |
)";
// clang-format on

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    const auto e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::vector<std::string>> rows(const char* text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != '|') continue;
        std::vector<std::string> cells;
        std::istringstream cellStream(line.substr(1));
        std::string cell;
        while (std::getline(cellStream, cell, '|')) cells.push_back(trim(cell));
        if (!cells.empty() && cells.back().empty()) cells.pop_back();
        out.push_back(cells);
    }
    return out;
}

struct StickText {
    int x, y, up, down, left, right;
    std::string threshold, mode;
};

// "XInputID.LEFT_ANALOG_STICK" -> its row.
std::map<std::string, StickText> stickTable() {
    std::map<std::string, StickText> out;
    for (const auto& r : rows(kStickRecords)) {
        auto unquote = [](std::string s) { return s.substr(1, s.size() - 2); };
        out[unquote(r[0]) + "." + unquote(r[1])] = {std::stoi(r[2]), std::stoi(r[3]), std::stoi(r[4]), std::stoi(r[5]),
                                                    std::stoi(r[6]), std::stoi(r[7]), r[8], r[9]};
    }
    return out;
}

int direction(const StickText& s, const std::string& which) {
    if (which == "up") return s.up;
    if (which == "down") return s.down;
    if (which == "left") return s.left;
    return s.right;
}

// Expected raw ids by column: logical id -> raw id; absent means unlisted.
using Expected = std::map<int, int>;

std::vector<Expected> expectedColumns(const char* text, const std::vector<std::string>& idTables) {
    const auto sticks = stickTable();
    const auto all = rows(text);
    const size_t columns = all.front().size() - 1;
    std::vector<Expected> out(columns);
    for (size_t r = 1; r < all.size(); ++r) {
        const auto& row = all[r];
        std::istringstream head(row[0]);
        int first = 0;
        head >> first;
        for (size_t c = 0; c < columns; ++c) {
            const std::string cell = row[c + 1];
            if (cell == "-") continue;
            if (cell[0] == 'L' || cell[0] == 'R') {
                // "L up" or "L up, L right, L down, L left" over four ids.
                std::istringstream items(cell);
                std::string item;
                int id = first;
                while (std::getline(items, item, ',')) {
                    item = trim(item);
                    const std::string stick = idTables[c] + (item[0] == 'L' ? ".LEFT_ANALOG_STICK" : ".RIGHT_ANALOG_STICK");
                    out[c][id++] = direction(sticks.at(stick), item.substr(2));
                }
            } else {
                out[c][first] = std::stoi(cell);
            }
        }
    }
    return out;
}

struct Column {
    const char* name;
    runtime::Ref<FinTypedGamepadMapping> mapping;
};

void expectColumn(const Column& column, const Expected& expected) {
    SCOPED_TRACE(column.name);
    const auto lookup = [&](int id) { return expected.count(id) ? expected.at(id) : -1; };
    for (int id = -2; id <= 43; ++id) {
        SCOPED_TRACE(id);
        int want = lookup(id);
        if (id == 42) want = lookup(0);  // no manager: every model here but Switch accepts with A
        if (id == 43) want = lookup(1);
        if (!column.mapping->bottomIsAccept && (id == 42 || id == 43)) want = id == 42 ? lookup(1) : lookup(0);
        EXPECT_EQ(column.mapping->getRawID(id), want);
    }
}

const FinGamepadAttachment kNunchuk = FinGamepadAttachment::WII_NUNCHUCK;
const FinGamepadAttachment kClassic = FinGamepadAttachment::WII_CLASSIC_CONTROLLER;

class GamepadTables : public ::testing::Test {
protected:
    void SetUp() override { saved = finch::FinG::gamepads; finch::FinG::gamepads = nullptr; }
    void TearDown() override { finch::FinG::gamepads = saved; }
    runtime::Ref<FinGamepadManager> saved;
};

}  // namespace

TEST_F(GamepadTables, FixedModelsTranslateEveryLogicalId) {
    const auto expected = expectedColumns(kFixedTables, {"XInputID", "PS4ID", "MFiID", "SwitchProID", "OUYAID", "LogitechID",
                                                         "PSVitaID", "SwitchJoyconLeftID", "SwitchJoyconRightID"});
    const std::vector<Column> columns = {
        {"XInput", makeMapping<XInputMapping>()},       {"PS4", makeMapping<PS4Mapping>()},
        {"MFi", makeMapping<MFiMapping>()},             {"SwitchPro", makeMapping<SwitchProMapping>()},
        {"OUYA", makeMapping<OUYAMapping>()},           {"Logitech", makeMapping<LogitechMapping>()},
        {"PSVita", makeMapping<PSVitaMapping>()},       {"JoyconLeft", makeMapping<SwitchJoyconLeftMapping>()},
        {"JoyconRight", makeMapping<SwitchJoyconRightMapping>()},
    };
    ASSERT_EQ(expected.size(), columns.size());
    for (size_t i = 0; i < columns.size(); ++i) expectColumn(columns[i], expected[i]);
}

TEST_F(GamepadTables, WiiRemotesTranslateByAttachment) {
    const auto expected = expectedColumns(kWiiTables, {"WiiRemoteID", "WiiRemoteID", "WiiRemoteID", "MayflashWiiRemoteID",
                                                       "MayflashWiiRemoteID", "MayflashWiiRemoteID"});
    const std::vector<Column> columns = {
        {"Wii nunchuk", makeMapping<WiiRemoteMapping>(&kNunchuk)},
        {"Wii classic", makeMapping<WiiRemoteMapping>(&kClassic)},
        {"Wii default", makeMapping<WiiRemoteMapping>()},
        {"Mayflash nunchuk", makeMapping<MayflashWiiRemoteMapping>(&kNunchuk)},
        {"Mayflash classic", makeMapping<MayflashWiiRemoteMapping>(&kClassic)},
        {"Mayflash default", makeMapping<MayflashWiiRemoteMapping>()},
    };
    for (size_t i = 0; i < columns.size(); ++i) expectColumn(columns[i], expected[i]);

    // The attachment decides on every query, and picks the sticks.
    auto wii = makeMapping<WiiRemoteMapping>();
    EXPECT_FALSE(wii->leftStick);
    EXPECT_FALSE(wii->rightStick);
    EXPECT_EQ(wii->getRawID(0), 11);
    wii->set_attachment(kClassic);
    EXPECT_EQ(wii->getRawID(0), 10);
    EXPECT_EQ(wii->leftStick, id::WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_EQ(wii->rightStick, id::WiiRemoteID::RIGHT_ANALOG_STICK);
    wii->set_attachment(kNunchuk);
    EXPECT_EQ(wii->getRawID(0), 9);
    EXPECT_FALSE(wii->rightStick);
    wii->set_attachment(FinGamepadAttachment::NONE);
    EXPECT_EQ(wii->leftStick, id::WiiRemoteID::REMOTE_DPAD);
    EXPECT_EQ(wii->getRawID(34), -1) << "the default table answers no stick directions";
}

TEST_F(GamepadTables, StickRecordsAndInitValues) {
    const std::map<std::string, id::Stick> statics = {
        {"LogitechID.LEFT_ANALOG_STICK", id::LogitechID::LEFT_ANALOG_STICK},
        {"LogitechID.RIGHT_ANALOG_STICK", id::LogitechID::RIGHT_ANALOG_STICK},
        {"OUYAID.LEFT_ANALOG_STICK", id::OUYAID::LEFT_ANALOG_STICK},
        {"OUYAID.RIGHT_ANALOG_STICK", id::OUYAID::RIGHT_ANALOG_STICK},
        {"PS4ID.LEFT_ANALOG_STICK", id::PS4ID::LEFT_ANALOG_STICK},
        {"PS4ID.RIGHT_ANALOG_STICK", id::PS4ID::RIGHT_ANALOG_STICK},
        {"PSVitaID.LEFT_ANALOG_STICK", id::PSVitaID::LEFT_ANALOG_STICK},
        {"PSVitaID.RIGHT_ANALOG_STICK", id::PSVitaID::RIGHT_ANALOG_STICK},
        {"XInputID.LEFT_ANALOG_STICK", id::XInputID::LEFT_ANALOG_STICK},
        {"XInputID.RIGHT_ANALOG_STICK", id::XInputID::RIGHT_ANALOG_STICK},
        {"MayflashWiiRemoteID.REMOTE_DPAD", id::MayflashWiiRemoteID::REMOTE_DPAD},
        {"MayflashWiiRemoteID.LEFT_ANALOG_STICK", id::MayflashWiiRemoteID::LEFT_ANALOG_STICK},
        {"MayflashWiiRemoteID.RIGHT_ANALOG_STICK", id::MayflashWiiRemoteID::RIGHT_ANALOG_STICK},
        {"WiiRemoteID.REMOTE_DPAD", id::WiiRemoteID::REMOTE_DPAD},
        {"WiiRemoteID.LEFT_ANALOG_STICK", id::WiiRemoteID::LEFT_ANALOG_STICK},
        {"WiiRemoteID.RIGHT_ANALOG_STICK", id::WiiRemoteID::RIGHT_ANALOG_STICK},
        {"MFiID.LEFT_ANALOG_STICK", id::MFiID::LEFT_ANALOG_STICK},
        {"MFiID.RIGHT_ANALOG_STICK", id::MFiID::RIGHT_ANALOG_STICK},
        {"SwitchProID.LEFT_ANALOG_STICK", id::SwitchProID::LEFT_ANALOG_STICK},
        {"SwitchProID.RIGHT_ANALOG_STICK", id::SwitchProID::RIGHT_ANALOG_STICK},
        {"SwitchJoyconLeftID.LEFT_ANALOG_STICK", id::SwitchJoyconLeftID::LEFT_ANALOG_STICK},
        {"SwitchJoyconRightID.LEFT_ANALOG_STICK", id::SwitchJoyconRightID::LEFT_ANALOG_STICK},
    };
    const auto table = stickTable();
    ASSERT_EQ(table.size(), 22u);
    for (const auto& [name, text] : table) {
        SCOPED_TRACE(name);
        const auto& s = statics.at(name);
        EXPECT_EQ(s->x, text.x);
        EXPECT_EQ(s->y, text.y);
        EXPECT_EQ(s->rawUp, text.up);
        EXPECT_EQ(s->rawDown, text.down);
        EXPECT_EQ(s->rawLeft, text.left);
        EXPECT_EQ(s->rawRight, text.right);
        EXPECT_EQ(s->digitalThreshold, text.threshold == "default" ? 0.5 : std::stod(text.threshold));
        EXPECT_EQ(s->mode, text.mode == "ONLY_DIGITAL" ? FinAnalogToDigitalMode::ONLY_DIGITAL : FinAnalogToDigitalMode::BOTH);
        // By name, under the table's registered class.
        const auto dot = name.find('.');
        const std::string cls = "finch.input.gamepad.id._" + name.substr(0, dot) + "." + name.substr(0, dot) + "_Impl_";
        const auto* info = runtime::ClassInfo::forName(cls);
        ASSERT_TRUE(info) << cls;
        EXPECT_EQ(runtime::Value(info).field(name.substr(dot + 1)), runtime::Value(s));
    }

    struct Init {
        runtime::Ref<FinTypedGamepadMapping> mapping;
        id::Stick left, right;
        bool motion, pointer, bottomIsAccept;
    };
    const std::vector<Init> inits = {
        {makeMapping<LogitechMapping>(), id::LogitechID::LEFT_ANALOG_STICK, id::LogitechID::RIGHT_ANALOG_STICK, false, false, true},
        {makeMapping<OUYAMapping>(), id::OUYAID::LEFT_ANALOG_STICK, id::OUYAID::RIGHT_ANALOG_STICK, false, false, true},
        {makeMapping<PS4Mapping>(), id::PS4ID::LEFT_ANALOG_STICK, id::PS4ID::RIGHT_ANALOG_STICK, true, true, true},
        {makeMapping<PSVitaMapping>(), id::PSVitaID::LEFT_ANALOG_STICK, id::PSVitaID::RIGHT_ANALOG_STICK, false, false, true},
        {makeMapping<XInputMapping>(), id::XInputID::LEFT_ANALOG_STICK, id::XInputID::RIGHT_ANALOG_STICK, false, false, true},
        {makeMapping<MayflashWiiRemoteMapping>(), nullptr, nullptr, false, true, true},
        {makeMapping<WiiRemoteMapping>(), nullptr, nullptr, true, false, true},
        {makeMapping<MFiMapping>(), id::MFiID::LEFT_ANALOG_STICK, id::MFiID::RIGHT_ANALOG_STICK, false, false, true},
        {makeMapping<SwitchProMapping>(), id::SwitchProID::LEFT_ANALOG_STICK, id::SwitchProID::RIGHT_ANALOG_STICK, true, false, false},
        {makeMapping<SwitchJoyconLeftMapping>(), id::SwitchJoyconLeftID::LEFT_ANALOG_STICK, nullptr, true, false, false},
        {makeMapping<SwitchJoyconRightMapping>(), id::SwitchJoyconRightID::LEFT_ANALOG_STICK, nullptr, true, false, false},
    };
    for (size_t i = 0; i < inits.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& m = inits[i];
        EXPECT_EQ(m.mapping->leftStick, m.left);
        EXPECT_EQ(m.mapping->rightStick, m.right);
        EXPECT_EQ(m.mapping->getAnalogStick(19), m.left);
        EXPECT_EQ(m.mapping->getAnalogStick(20), m.right);
        EXPECT_FALSE(m.mapping->getAnalogStick(21));
        EXPECT_EQ(m.mapping->supportsMotion, m.motion);
        EXPECT_EQ(m.mapping->supportsPointer, m.pointer);
        EXPECT_EQ(m.mapping->bottomIsAccept, m.bottomIsAccept);
        EXPECT_EQ(m.mapping->attachment, FinGamepadAttachment::NONE);
    }
}

TEST_F(GamepadTables, FlippedAxes) {
    struct Case {
        runtime::Ref<FinTypedGamepadMapping> mapping;
        std::vector<int> flipped;
    };
    const std::vector<Case> cases = {
        {makeMapping<PSVitaMapping>(), {1, 3}},  {makeMapping<WiiRemoteMapping>(), {4}},
        {makeMapping<MayflashWiiRemoteMapping>(), {}}, {makeMapping<XInputMapping>(), {}},
        {makeMapping<FinTypedGamepadMapping>(), {}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        for (int axis = -1; axis <= 6; ++axis) {
            SCOPED_TRACE(std::to_string(i) + " axis " + std::to_string(axis));
            const bool want = std::find(cases[i].flipped.begin(), cases[i].flipped.end(), axis) != cases[i].flipped.end();
            EXPECT_EQ(cases[i].mapping->isAxisFlipped(axis), want);
        }
}

// ACCEPT and CANCEL follow the manager's accept mode on every query; without a manager, the mapping.
TEST_F(GamepadTables, AcceptAndCancelUnderTheThreeModes) {
    auto manager = runtime::make<FinGamepadManager>();
    finch::FinG::gamepads = manager;
    struct Case {
        const char* name;
        runtime::Ref<FinTypedGamepadMapping> mapping;
        int a, b;
        bool bottomIsAccept;
    };
    const std::vector<Case> cases = {
        {"XInput", makeMapping<XInputMapping>(), 6, 7, true},
        {"SwitchPro", makeMapping<SwitchProMapping>(), 6, 7, false},
        {"Logitech", makeMapping<LogitechMapping>(), 1, 2, true},
        {"Wii nunchuk", makeMapping<WiiRemoteMapping>(&kNunchuk), 9, 10, true},
        {"Mayflash default", makeMapping<MayflashWiiRemoteMapping>(), 10, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->acceptMode = FinGamepadAcceptMode::BOTTOM;
        EXPECT_EQ(c.mapping->getRawID(42), c.a);
        EXPECT_EQ(c.mapping->getRawID(43), c.b);
        manager->acceptMode = FinGamepadAcceptMode::RIGHT;
        EXPECT_EQ(c.mapping->getRawID(42), c.b);
        EXPECT_EQ(c.mapping->getRawID(43), c.a);
        manager->acceptMode = FinGamepadAcceptMode::USE_MAPPING;
        EXPECT_EQ(c.mapping->getRawID(42), c.bottomIsAccept ? c.a : c.b);
        EXPECT_EQ(c.mapping->getRawID(43), c.bottomIsAccept ? c.b : c.a);
        finch::FinG::gamepads = nullptr;
        EXPECT_EQ(c.mapping->getRawID(42), c.bottomIsAccept ? c.a : c.b) << "no manager: the mapping decides";
        finch::FinG::gamepads = manager;
    }
    manager->destroy();
}

TEST_F(GamepadTables, StickSettingsRecord) {
    using runtime::Value;
    auto settings = Value::object();
    settings.setField("up", Value(3));
    settings.setField("down", Value(4.0));
    auto s = runtime::make<FinTypedGamepadAnalogStick>(5, 6, settings);
    EXPECT_EQ(s->x, 5);
    EXPECT_EQ(s->y, 6);
    EXPECT_EQ(s->rawUp, 3);
    EXPECT_EQ(s->rawDown, 4);
    EXPECT_EQ(s->rawLeft, -1);
    EXPECT_EQ(s->rawRight, -1);
    EXPECT_EQ(s->digitalThreshold, 0.5);
    EXPECT_EQ(s->mode, FinAnalogToDigitalMode::BOTH);
    // The threshold takes any number, booleans included.
    for (const auto& [threshold, want] : std::vector<std::pair<Value, double>>{{Value(0.25), 0.25}, {Value(1), 1.0}, {Value(true), 1.0}, {Value(), 0.5}}) {
        auto t = Value::object();
        t.setField("threshold", threshold);
        t.setField("mode", Value(finAnalogToDigitalModeEnum().singleton(2)));
        auto made = runtime::make<FinTypedGamepadAnalogStick>(0, 1, t);
        EXPECT_EQ(made->digitalThreshold, want);
        EXPECT_EQ(made->mode, FinAnalogToDigitalMode::ONLY_ANALOG);
    }
    // A direction id that is no 32-bit integer names no control, like an id the model lacks.
    const double inf = std::numeric_limits<double>::infinity();
    for (const Value& bad :
         {Value(std::nan("")), Value(inf), Value(-inf), Value(3e9), Value(-2147483649.0), Value("7")}) {
        SCOPED_TRACE(bad.toString());
        auto b = Value::object();
        b.setField("left", bad);
        EXPECT_EQ(runtime::make<FinTypedGamepadAnalogStick>(0, 1, b)->rawLeft, -1);
    }
    auto truncated = Value::object();
    truncated.setField("right", Value(22.9));
    EXPECT_EQ(runtime::make<FinTypedGamepadAnalogStick>(0, 1, truncated)->rawRight, 22);
    // By name with the settings record, and each enumeration by constructor name.
    const std::vector<Value> stickArgs = {Value(2), Value(3), settings};
    auto byName = Value(runtime::ClassInfo::forName("finch.input.gamepad.FinTypedGamepadAnalogStick")->create(stickArgs));
    EXPECT_EQ(byName.field("rawUp"), Value(3));
    EXPECT_EQ(finGamepadModelEnum().indexOf("UNKNOWN"), 11);
    EXPECT_EQ(finGamepadAcceptModeEnum().indexOf("USE_MAPPING"), 2);
    EXPECT_EQ(finGamepadAttachmentEnum().indexOf("NONE"), 2);
    EXPECT_EQ(finGamepadDeadZoneModeEnum().indexOf("CIRCULAR"), 1);
    EXPECT_EQ(finAnalogToDigitalModeEnum().indexOf("ONLY_ANALOG"), 2);
    const std::vector<Value> mappingArgs = {Value(finGamepadAttachmentEnum().singleton(1))};
    auto mapping = Value(runtime::ClassInfo::forName("finch.input.gamepad.mappings.WiiRemoteMapping")->create(mappingArgs));
    EXPECT_EQ(mapping.field("attachment"), Value(finGamepadAttachmentEnum().singleton(1)));
}
