#include "finch/ui/FinTypedButton.h"

namespace finch::ui {

template class FinTypedButton<FinSprite>;

}  // namespace finch::ui

namespace {
const runtime::ClassRegistrar finTypedButtonRegistrar(&finch::ui::FinTypedButton<finch::FinSprite>::classInfo);
}
