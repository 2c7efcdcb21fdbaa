// The document-object renderer's tile map routines: cache and render event.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::display {
class Tilemap;
class DOMRenderer;
}  // namespace heron::display

namespace heron::display::_internal {

class DOMTilemap : public runtime::Object {
    RUNTIME_CLASS(DOMTilemap);

public:
    DOMTilemap() = delete;
    static void clear(Tilemap& object, DOMRenderer& renderer);
    static void renderDrawable(Tilemap& object, DOMRenderer& renderer);
    static void renderDrawableClear(Tilemap& object, DOMRenderer& renderer);
};

}  // namespace heron::display::_internal
