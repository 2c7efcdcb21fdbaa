// By-name access shared by the mapping base and the model mappings: fields, operations and
// creation with the attachment as the only argument.
#pragma once

#include <optional>

#include "finch/input/gamepad/FinGamepadEnums.h"
#include "finch/input/gamepad/mappings/FinTypedGamepadMapping.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace finch::input::gamepad::mappings {

inline runtime::Value attachmentValue(FinGamepadAttachment a) {
    return runtime::Value(finGamepadAttachmentEnum().singleton(static_cast<int32_t>(a)));
}

template <class M, class Builder>
void registerMappingMembers(Builder& c) {
    using runtime::Args;
    using runtime::Value;
    c.field("supportsMotion", &M::supportsMotion).field("supportsPointer", &M::supportsPointer);
    c.field("leftStick", &M::leftStick).field("rightStick", &M::rightStick);
    c.field("attachment", &M::attachment).property("attachment", nullptr, &M::set_attachment);
    c.field("bottomIsAccept", &M::bottomIsAccept);
    c.method("initValues", 0, [](M& m, Args) { m.initValues(); return Value(); });
    c.method("getRawID", 1, [](M& m, Args a) { return Value(m.getRawID(runtime::argOr(a, 0, -1))); });
    c.method("isAxisFlipped", 1, [](M& m, Args a) { return Value(m.isAxisFlipped(runtime::argOr(a, 0, -1))); });
    c.method("set_attachment", 1, [](M& m, Args a) {
        return attachmentValue(m.set_attachment(runtime::arg<FinGamepadAttachment>(a, 0)));
    });
    c.method("getAnalogStick", 1, [](M& m, Args a) { return Value(m.getAnalogStick(runtime::argOr(a, 0, -1))); });
    c.method("getGlobalBottomIsAccept", 0, [](M& m, Args) { return Value(m.getGlobalBottomIsAccept()); });
    c.constructor([](Args a) {
        const auto attachment = runtime::arg<std::optional<FinGamepadAttachment>>(a, 0);
        return makeMapping<M>(attachment ? &*attachment : nullptr);
    });
}

}  // namespace finch::input::gamepad::mappings
