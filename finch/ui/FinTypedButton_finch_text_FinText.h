// The typed button for framework text labels: a class of its own, which the text-label button
// extends. Neither it nor the generic instance is a base of the other.
#pragma once

#include "finch/text/FinText.h"
#include "finch/ui/FinTypedButton.h"

namespace finch::ui {

template <>
struct FinTypedButtonName<text::FinText> {
    static constexpr const char* value = "finch.ui.FinTypedButton_finch_text_FinText";
};

extern template class FinTypedButton<text::FinText>;

using FinTypedButton_finch_text_FinText = FinTypedButton<text::FinText>;

}  // namespace finch::ui
