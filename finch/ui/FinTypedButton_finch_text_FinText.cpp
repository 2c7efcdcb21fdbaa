#include "finch/ui/FinTypedButton_finch_text_FinText.h"

namespace finch::ui {

template class FinTypedButton<text::FinText>;

}  // namespace finch::ui

namespace {
const runtime::ClassRegistrar finTextButtonRegistrar(&finch::ui::FinTypedButton_finch_text_FinText::classInfo);
}
