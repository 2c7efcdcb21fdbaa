#include "heron/display/_internal/DOMShape.h"

#include "heron/display/DOMRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display/_internal/RoutineArgs.h"
#include "runtime/ClassInfo.h"

namespace heron::display::_internal {

void DOMShape::clear(Shape&, DOMRenderer&) {}

}  // namespace heron::display::_internal

RUNTIME_REGISTER_CLASS(heron::display::_internal::DOMShape, "heron.display._internal.DOMShape", runtime::Object) {
    using namespace heron::display;
    using namespace heron::display::_internal;
    c.staticMethod("clear", 2, [](runtime::Args a) { return callRoutine(a, &DOMShape::clear); });
}
