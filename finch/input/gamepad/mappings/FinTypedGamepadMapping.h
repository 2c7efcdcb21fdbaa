// Translates a gamepad's logical ids into the raw control indices of one controller model, and
// holds that model's stick records, axis inversions and capabilities. The model mappings fill it
// in `initValues` and answer their own tables; ACCEPT and CANCEL are resolved here on every query.
#pragma once

#include <cstdint>

#include "finch/input/gamepad/FinGamepadEnums.h"
#include "finch/input/gamepad/FinTypedGamepadAnalogStick.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::input::gamepad::mappings {

class FinTypedGamepadMapping : public runtime::Object {
    RUNTIME_CLASS(FinTypedGamepadMapping);

    FinTypedGamepadMapping() = default;
    // The model classes call `init` right after construction, since the steps call virtuals.
    void init(const FinGamepadAttachment* attachment);

    virtual void initValues() {}
    [[nodiscard]] virtual int32_t getRawID(int32_t ID);
    [[nodiscard]] virtual bool isAxisFlipped(int32_t /*axisID*/) { return false; }
    virtual FinGamepadAttachment set_attachment(FinGamepadAttachment value);

    [[nodiscard]] runtime::Ref<FinTypedGamepadAnalogStick> getAnalogStick(int32_t ID) const;
    [[nodiscard]] bool getGlobalBottomIsAccept() const;

    bool supportsMotion = false;
    bool supportsPointer = false;
    runtime::Ref<FinTypedGamepadAnalogStick> leftStick;
    runtime::Ref<FinTypedGamepadAnalogStick> rightStick;
    FinGamepadAttachment attachment = FinGamepadAttachment::NONE;
    bool bottomIsAccept = true;
};

// Makes a mapping and runs the constructor's steps; `attachment` may be null.
template <class M>
runtime::Ref<M> makeMapping(const FinGamepadAttachment* attachment = nullptr) {
    auto mapping = runtime::make<M>();
    mapping->init(attachment);
    return mapping;
}

}  // namespace finch::input::gamepad::mappings
