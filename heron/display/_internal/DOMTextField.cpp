#include "heron/display/_internal/DOMTextField.h"

#include "heron/display/DOMRenderer.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "heron/text/TextField.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMTextField::clear(text::TextField&, DOMRenderer&) {}

void DOMTextField::renderDrawable(text::TextField&, DOMRenderer&) {}

void DOMTextField::renderDrawableClear(text::TextField&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMTextField, "heron.display._internal.DOMTextField",
                       runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("clear", 2, [](runtime::Args a) { return callRoutine(a, &DOMTextField::clear); });
    c.staticMethod("renderDrawable", 2, [](runtime::Args a) { return callRoutine(a, &DOMTextField::renderDrawable); });
    c.staticMethod("renderDrawableClear", 2,
                   [](runtime::Args a) { return callRoutine(a, &DOMTextField::renderDrawableClear); });
}
