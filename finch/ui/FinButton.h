// The ready-made push button: a typed button whose label is framework text made from a string,
// dark grey, size 8, centred in a field as wide as one frame of the button's graphic, and set
// 3 pixels lower than the typed button's label offsets. The game's menu buttons extend it.
#pragma once

#include <optional>
#include <string>

#include "finch/ui/FinTypedButton_finch_text_FinText.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"

namespace finch::ui {

class FinButton : public FinTypedButton_finch_text_FinText {
    RUNTIME_CLASS(FinButton);

    // A null text makes no label; an empty one makes a label all the same.
    explicit FinButton(double x = 0, double y = 0, const std::optional<std::string>& text = std::nullopt,
                       runtime::Function<void()> onClick = nullptr);

    // Every graphic loaded after construction makes the label's field as wide as one frame of it.
    void resetHelpers() override;
};

}  // namespace finch::ui
