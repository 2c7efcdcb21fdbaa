// The software renderer's routine for any display object: its opaque background, then its vector
// graphics.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class CairoRenderer;
class DisplayObject;
}  // namespace heron::display

namespace heron::display::_internal {

class CairoDisplayObject : public runtime::Object {
    RUNTIME_CLASS(CairoDisplayObject);

public:
    CairoDisplayObject() = delete;
    static void render(DisplayObject& object, CairoRenderer& renderer);
};

}  // namespace heron::display::_internal
