// The lightest display object that shows vector drawing: a recording (`graphics`, made on first
// read) and nothing else; no children, no input of its own.
#pragma once

#include "heron/display/DisplayObject.h"
#include "runtime/ClassDecl.h"

namespace heron::display {

class Graphics;

class Shape : public DisplayObject {
    RUNTIME_CLASS(Shape);

    Shape();

    Graphics& get_graphics();
};

}  // namespace heron::display
