// What any digital input answers: down now, just went down, just went up.
#pragma once

namespace finch::input {

class IFinInput {
public:
    virtual ~IFinInput() = default;
    [[nodiscard]] virtual bool get_justReleased() const = 0;
    [[nodiscard]] virtual bool get_pressed() const = 0;
    [[nodiscard]] virtual bool get_justPressed() const = 0;
};

}  // namespace finch::input
