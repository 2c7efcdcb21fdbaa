// The framework text's alignment as a string ("left", "center", "right", "justify"), converted at
// once to and from the display layer's format alignment; nothing stores it in this form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace finch::text {

class FinTextAlign : public runtime::Object {
    RUNTIME_CLASS(FinTextAlign);
    FinTextAlign() = delete;

    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";

    // Compared exactly: anything but "center", "justify" and "right" is LEFT.
    [[nodiscard]] static int32_t toHeron(const std::optional<std::string>& align);
    // START, END, null and anything that is not a number give "left".
    [[nodiscard]] static std::string fromHeron(const runtime::Value& align);
};

}  // namespace finch::text
