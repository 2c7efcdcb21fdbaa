#include "finch/path/FinPathAnchorMode.h"

namespace finch::path {

RUNTIME_REGISTER_ENUM(finPathAnchorModeEnum, "finch.path.FinPathAnchorMode",
                      {{"TOP_LEFT", 0}, {"CENTER", 0}, {"ORIGIN", 0}, {"CUSTOM", 1}});

runtime::Value FinPathAnchorMode::toValue() const {
    if (kind == FinPathAnchorKind::CUSTOM) {
        runtime::Value arg(offset);
        return finPathAnchorModeEnum().createByIndex(3, std::span<const runtime::Value>(&arg, 1));
    }
    return runtime::Value(finPathAnchorModeEnum().singleton(static_cast<int32_t>(kind)));
}

FinPathAnchorMode FinPathAnchorMode::fromValue(const runtime::Value& value) {
    const runtime::Ref<runtime::EnumValue> e = finPathAnchorModeEnum().checkedValue(value);
    if (!e) return {};
    FinPathAnchorMode mode{static_cast<FinPathAnchorKind>(e->index), nullptr};
    if (mode.kind == FinPathAnchorKind::CUSTOM && !e->args.empty()) mode.offset = e->args[0].as<math::FinPoint>();
    return mode;
}

}  // namespace finch::path
