// A display object that takes part in input: the switches the stage's input handling reads
// (clicks, double clicks, mouse and Tab focus, Tab order) and the walks the stage runs over the
// tree (the interactive-ancestor chain and the Tab-order collection).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "heron/display/DisplayObject.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Value.h"

namespace heron::display {

class InteractiveObject : public DisplayObject {
    RUNTIME_CLASS(InteractiveObject);

    InteractiveObject();

    bool __getInteractive(std::vector<DisplayObject*>* stack) override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;

    virtual bool __allowMouseFocus();
    virtual void __tabTest(std::vector<InteractiveObject*>& stack);
    [[nodiscard]] virtual bool get_tabEnabled();
    [[nodiscard]] virtual int32_t get_tabIndex();

    bool doubleClickEnabled = false;
    // Stored and handed out; never interpreted here.
    runtime::Value focusRect;
    bool mouseEnabled = true;
    bool needsSoftKeyboard = false;
    // Null: never set.
    runtime::Nullable<bool> __tabEnabled;
    int32_t __tabIndex = -1;
};

}  // namespace heron::display
