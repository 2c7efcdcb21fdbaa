#include "finch/ui/FinButton.h"

#include "heron/text/TextFormat.h"
#include "runtime/Value.h"

namespace finch::ui {

namespace {
constexpr double kButtonLabelDrop = 3;
constexpr double kButtonLabelWidth = 80;
constexpr int32_t kButtonLabelSize = 8;
constexpr uint32_t kButtonLabelColor = 0x00333333;
}  // namespace

FinButton::FinButton(double nx, double ny, const std::optional<std::string>& ntext, runtime::Function<void()> onClick)
    : FinTypedButton_finch_text_FinText(nx, ny, std::move(onClick)) {
    for (const runtime::Ref<math::FinPoint>& point : *labelOffsets) {
        point->set_x(point->x);
        point->set_y(point->y + kButtonLabelDrop);
    }
    if (!ntext) return;
    const math::FinPoint& normal = *(*labelOffsets)[FinButtonState::NORMAL];
    set_label(runtime::make<text::FinText>(nx + normal.x, ny + normal.y, kButtonLabelWidth, ntext));
    label->setFormat(std::nullopt, kButtonLabelSize, kButtonLabelColor, std::string("center"));
    label->set_alpha((*labelAlphas)[static_cast<size_t>(status)]);
    label->drawFrame(true);
}

void FinButton::resetHelpers() {
    FinTypedButton_finch_text_FinText::resetHelpers();
    if (!label) return;
    const int32_t frameSize = runtime::toInt32(width);
    label->frameWidth = frameSize;
    label->set_fieldWidth(frameSize);
    const heron::text::TextFormat* format = label->_defaultFormat.get();
    label->set_size(format && format->size ? *format->size : 0);
}

}  // namespace finch::ui

RUNTIME_REGISTER_CLASS(finch::ui::FinButton, "finch.ui.FinButton", finch::ui::FinTypedButton_finch_text_FinText) {
    using finch::ui::FinButton;
    c.method("resetHelpers", &FinButton::resetHelpers);
    c.constructor([](runtime::Args a) {
        return runtime::make<FinButton>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0),
                                        runtime::arg<std::optional<std::string>>(a, 2),
                                        runtime::arg<runtime::Function<void()>>(a, 3));
    });
}
