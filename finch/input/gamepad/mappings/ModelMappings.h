// The eleven controller models' mappings: each sets its sticks and capabilities in `initValues`
// and answers its own translation table, handing unlisted ids to the base. The two Wii remote
// mappings translate through one of three tables chosen by the current attachment.
#pragma once

#include <cstdint>

#include "finch/input/gamepad/mappings/FinTypedGamepadMapping.h"

namespace finch::input::gamepad::mappings {

#define FIN_FIXED_MAPPING(Name)                                \
    class Name : public FinTypedGamepadMapping {               \
        RUNTIME_CLASS(Name);                                   \
        void initValues() override;                            \
        [[nodiscard]] int32_t getRawID(int32_t ID) override;   \
    }

FIN_FIXED_MAPPING(LogitechMapping);
FIN_FIXED_MAPPING(OUYAMapping);
FIN_FIXED_MAPPING(PS4Mapping);
FIN_FIXED_MAPPING(XInputMapping);
FIN_FIXED_MAPPING(MFiMapping);
FIN_FIXED_MAPPING(SwitchProMapping);
FIN_FIXED_MAPPING(SwitchJoyconLeftMapping);
FIN_FIXED_MAPPING(SwitchJoyconRightMapping);
#undef FIN_FIXED_MAPPING

// Its sticks' y axes report inverted values.
class PSVitaMapping : public FinTypedGamepadMapping {
    RUNTIME_CLASS(PSVitaMapping);
    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t ID) override;
    [[nodiscard]] bool isAxisFlipped(int32_t axisID) override;
};

class MayflashWiiRemoteMapping : public FinTypedGamepadMapping {
    RUNTIME_CLASS(MayflashWiiRemoteMapping);
    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t ID) override;
    FinGamepadAttachment set_attachment(FinGamepadAttachment value) override;
    [[nodiscard]] int32_t getRawClassicController(int32_t ID);
    [[nodiscard]] int32_t getRawNunchuk(int32_t ID);
    [[nodiscard]] int32_t getRawDefault(int32_t ID);
};

// Raw axis 4 reports inverted values.
class WiiRemoteMapping : public FinTypedGamepadMapping {
    RUNTIME_CLASS(WiiRemoteMapping);
    void initValues() override;
    [[nodiscard]] int32_t getRawID(int32_t ID) override;
    [[nodiscard]] bool isAxisFlipped(int32_t axisID) override;
    FinGamepadAttachment set_attachment(FinGamepadAttachment value) override;
    [[nodiscard]] int32_t getRawClassicController(int32_t ID);
    [[nodiscard]] int32_t getRawNunchuk(int32_t ID);
    [[nodiscard]] int32_t getRawDefault(int32_t ID);
};

}  // namespace finch::input::gamepad::mappings
