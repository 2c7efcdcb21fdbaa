// Framework text as long as a caller makes it: a button's label of 64 K characters and a press on
// a long pasted line of an input text cost work in step with the length, counted where the layout
// and the position queries do it, never timed.
#include <gtest/gtest.h>

#include <string>

#include "FinInputTextFixture.h"
#include "FinTextFixture.h"
#include "FrameworkImages.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinText.h"
#include "finch/ui/FinButton.h"
#include "heron/text/TextField.h"
#include "heron/text/_internal/LayoutWork.h"
#include "runtime/ClassInfo.h"

namespace {

using finch::text::FinInputText;
using finch::ui::FinButton;
using heron::text::_internal::LayoutWork;
using runtime::Ref;
using runtime::Value;

class LongButtonLabels : public testsupport::FinTextTestBase<> {
protected:
    testsupport::FrameworkImages images;
};

// A label of 64 K letters in the button's 80 pixels, made by name far below the screen: its
// thousands of lines are shaped about once, where each line used to shape the rest of the word.
TEST_F(LongButtonLabels, A64KLabelIsShapedAboutOnce) {
    constexpr int32_t kLength = 65536;
    const runtime::ClassInfo* button = runtime::ClassInfo::forName("finch.ui.FinButton");
    ASSERT_TRUE(button);
    const Value args[] = {Value(0), Value(1e300), Value(std::string(kLength, 'x')), Value()};
    LayoutWork::clear();
    Ref<FinButton> b = Value(button->create(args)).as<FinButton>();
    ASSERT_TRUE(b && b->label);
    heron::text::TextField& field = *b->label->textField;
    EXPECT_GT(field.get_numLines(), kLength / 80);
    EXPECT_EQ(field.getLineOffset(field.get_numLines() - 1) + field.getLineLength(field.get_numLines() - 1), kLength);
    // The label is laid out a few times as it is made and drawn, each time about once over.
    EXPECT_LE(LayoutWork::shaped, 8 * kLength);
    EXPECT_LE(LayoutWork::hashed, 8 * kLength);
    EXPECT_LE(LayoutWork::copied, kLength);
    b->destroy();
}

struct LongInputLines : testsupport::FinInputTextFixture {};

// A press at the end of a long pasted line, scrolled to: the caret search steps over every
// character of the line, reading each one's box once.
TEST_F(LongInputLines, APressOnALongLineReadsEachCharacterOnce) {
    for (const int32_t length : {2048, 32768}) {
        SCOPED_TRACE(length);
        Ref<FinInputText> t = input(50, 40, 200, std::string(static_cast<size_t>(length), 'x'));
        t->draw();
        step();
        t->set_scrollH(t->textField->get_maxScrollH());
        game->ticks += 1000;
        LayoutWork::clear();
        moveTo(240, 45);
        press();
        step();
        release();
        step();
        EXPECT_TRUE(t->hasFocus);
        EXPECT_GT(t->_caretIndex, length - 60);
        EXPECT_LE(LayoutWork::walked, 4 * length);
        t->destroy();
        texts.clear();
    }
}

}  // namespace
