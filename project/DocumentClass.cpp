#include "DocumentClass.h"

#include "heron/display/Sprite.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

RUNTIME_REGISTER_CLASS(DocumentClass, "DocumentClass", Main) {
    c.constructor([](runtime::Args a) {
        return runtime::make<DocumentClass>(runtime::arg<runtime::Ref<heron::display::DisplayObjectContainer>>(a, 0));
    });
}

namespace document_class_detail {

JoinsBeforeConstruction::JoinsBeforeConstruction(const runtime::Ref<heron::display::DisplayObjectContainer>& current) {
    // Refused before the game's constructor runs: its first sprite would join nothing.
    if (!current) runtime::throwNullReference();
    heron::display::Sprite::__constructor = [current](heron::display::Sprite* self) { current->addChild(self); };
}

}  // namespace document_class_detail

DocumentClass::DocumentClass(const runtime::Ref<heron::display::DisplayObjectContainer>& current)
    : JoinsBeforeConstruction(current) {
    auto added = runtime::make<heron::events::Event>("addedToStage", false, false);
    dispatchEvent(*added);
}
