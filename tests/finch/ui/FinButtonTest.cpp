// The text-label button: its label's look and place after construction, its label offsets, the
// label following a newly loaded graphic, and creation by name of it and of its typed button.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FinTextFixture.h"
#include "FrameworkImages.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/text/FinText.h"
#include "finch/ui/FinButton.h"
#include "finch/ui/FinButtonState.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::FinSprite;
using finch::text::FinText;
using finch::ui::FinButton;
using finch::ui::FinButtonState;
using finch::ui::FinTypedButton_finch_text_FinText;
using runtime::make;
using runtime::Ref;
using runtime::Value;

class TextButtons : public testsupport::FinTextTestBase<> {
protected:
    testsupport::FrameworkImages images;
};

TEST_F(TextButtons, PlayHasADarkGreyCentredLabelThreePixelsDown) {
    Ref<FinButton> b = make<FinButton>(10, 20, std::string("Play"));
    EXPECT_EQ(b->width, 80);
    EXPECT_EQ(b->height, 20);
    const Ref<FinText> label = b->label;
    ASSERT_TRUE(label);
    EXPECT_EQ(b->_spriteLabel, label);
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(label->get_fieldWidth(), 80);
    EXPECT_EQ(label->_defaultFormat->size, 8);
    EXPECT_EQ(label->_defaultFormat->color, 0x333333);
    EXPECT_EQ(label->_defaultFormat->align, heron::text::TextFormatAlign::CENTER);
    EXPECT_FALSE(label->_regen) << "its graphic is built at once";
    EXPECT_EQ(label->scrollFactor, b->scrollFactor);

    const struct {
        int32_t status;
        double y, alpha;
    } looks[] = {{FinButtonState::NORMAL, 23, 0.8},
                 {FinButtonState::PRESSED, 24, 0.5},
                 {FinButtonState::HIGHLIGHT, 23, 1.0},
                 {FinButtonState::DISABLED, 23, 0.3}};
    for (const auto& l : looks) {
        SCOPED_TRACE(l.status);
        if (l.status != FinButtonState::NORMAL) b->set_status(l.status);
        EXPECT_EQ(label->x, 10);
        EXPECT_EQ(label->y, l.y);
        EXPECT_DOUBLE_EQ(label->alpha, l.alpha);
    }
    b->destroy();
    EXPECT_FALSE(b->label);
    EXPECT_FALSE(label->textField) << "the label goes with its button";
}

TEST_F(TextButtons, EmptyAndNullTexts) {
    Ref<FinButton> empty = make<FinButton>(0, 0, std::string());
    ASSERT_TRUE(empty->label) << "an empty text makes a label";
    EXPECT_EQ(empty->label->text, "");
    EXPECT_EQ(empty->label->textField->get_text(), u" ");

    Ref<FinButton> none = make<FinButton>(5, 5);
    EXPECT_FALSE(none->label);
    const double offsets[4][2] = {{0, 3}, {0, 3}, {0, 4}, {0, 3}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*none->labelOffsets)[i]->x, offsets[i][0]);
        EXPECT_EQ((*none->labelOffsets)[i]->y, offsets[i][1]);
    }
    none->set_status(FinButtonState::PRESSED);
    none->loadGraphic(Value(finch::graphics::FinGraphic::fromRectangle(100, 20, 0xFF808080u)), true, 50, 20);
    EXPECT_EQ(none->width, 50) << "without a label only the sprite's part";
    empty->destroy();
    none->destroy();
}

TEST_F(TextButtons, ANewGraphicWidensTheLabelToOneFrame) {
    Ref<FinButton> b = make<FinButton>(30, 40, std::string("Wide"));
    const Ref<FinText> label = b->label;
    label->setFormat(std::nullopt, 16, 0xFF333333u, std::string("center"));
    label->drawFrame(true);
    ASSERT_FALSE(label->_regen);
    b->loadGraphic(Value(finch::graphics::FinGraphic::fromRectangle(250, 80, 0xFF808080u)), true, 250, 20);
    EXPECT_EQ(b->width, 250);
    EXPECT_EQ(label->frameWidth, 250);
    EXPECT_EQ(label->get_fieldWidth(), 250);
    EXPECT_EQ(label->_defaultFormat->size, 16) << "its own size, applied again";
    EXPECT_TRUE(label->_regen);
    EXPECT_EQ(label->x, 30) << "the label keeps its place";
    EXPECT_EQ(label->y, 43);
    EXPECT_EQ(b->animation->frameIndex, 0);
    EXPECT_EQ(b->get_numFrames(), 4) << "and the four statuses their frames";
    b->destroy();
}

TEST_F(TextButtons, BothClassesByName) {
    int32_t clicks = 0;
    const Value args[] = {Value(0), Value(0), Value("OK"), Value(runtime::DynamicFunction([&](runtime::Args) {
                              ++clicks;
                              return Value();
                          }))};
    const runtime::ClassInfo* button = runtime::ClassInfo::forName("finch.ui.FinButton");
    ASSERT_TRUE(button);
    Ref<FinButton> b = Value(button->create(args)).as<FinButton>();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->label);
    EXPECT_EQ(b->label->text, "OK");
    EXPECT_EQ(b->label->y, 3);
    b->onUp->fire();
    EXPECT_EQ(clicks, 1);

    const runtime::ClassInfo* typed = runtime::ClassInfo::forName("finch.ui.FinTypedButton_finch_text_FinText");
    ASSERT_TRUE(typed);
    EXPECT_EQ(button->base(), typed);
    EXPECT_EQ(typed->base(), &FinSprite::classInfo()) << "not derived from the generic button";
    EXPECT_FALSE(typed->isSubclassOf(runtime::ClassInfo::forName("finch.ui.FinTypedButton")));
    const Value typedArgs[] = {Value(1), Value(2)};
    Ref<FinTypedButton_finch_text_FinText> t = Value(typed->create(typedArgs)).as<FinTypedButton_finch_text_FinText>();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->label);
    EXPECT_EQ((*t->labelOffsets)[2]->y, 1);

    // A label by name must be framework text.
    typed->setProperty(*t, "label", Value(make<FinSprite>()));
    EXPECT_FALSE(t->label);
    auto text = make<FinText>(0, 0, 80, std::string("Hi"));
    typed->setProperty(*t, "label", Value(text));
    EXPECT_EQ(t->label, text);
    EXPECT_EQ(text->y, 2);
    b->destroy();
    t->destroy();
}

}  // namespace
