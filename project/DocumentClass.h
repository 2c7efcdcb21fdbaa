// The game's entry class as start-up puts it on the stage: it joins the display list before the
// game's constructor runs, so that the game finds its stage from the start, and announces
// "addedToStage" once the game is built, to the listeners the game's constructor registered.
#pragma once

#include "source/Main.h"
#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace document_class_detail {

// Constructed before the game's classes: hands the next sprite that is made (this document
// class itself, inside its sprite constructor) to `current`.
struct JoinsBeforeConstruction {
    explicit JoinsBeforeConstruction(const runtime::Ref<heron::display::DisplayObjectContainer>& current);
};

}  // namespace document_class_detail

class DocumentClass : private document_class_detail::JoinsBeforeConstruction, public Main {
    RUNTIME_CLASS(DocumentClass);

    explicit DocumentClass(const runtime::Ref<heron::display::DisplayObjectContainer>& current);
};
