// What the input text manager needs of an input text: to give it the focus and take it away, to
// hand it a typing action, and whether it is editable.
#pragma once

#include "finch/text/TypingAction.h"

namespace finch::text {

class IFinInputText {
public:
    virtual ~IFinInputText() = default;
    virtual void startFocus() = 0;
    virtual void endFocus() = 0;
    virtual void dispatchTypingAction(const TypingAction& action) = 0;
    [[nodiscard]] virtual bool get_editable() const = 0;
};

}  // namespace finch::text
