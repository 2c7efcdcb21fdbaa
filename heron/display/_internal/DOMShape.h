// The document-object renderer's shape routine: no page element to clear on this target.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Shape;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMShape : public runtime::Object {
    RUNTIME_CLASS(DOMShape);

public:
    DOMShape() = delete;
    static void clear(Shape& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
