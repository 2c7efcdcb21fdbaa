// One registration with the mouse event manager: a framework object, what to call when the
// pointer goes over or out of it, moves on it, presses, releases, clicks, double-clicks or turns
// the wheel on it, and how it is hit.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {
class FinObject;
class FinSprite;
}  // namespace finch

namespace finch::input::mouse {

class FinMouseEventManager;

class FinMouseEvent : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinMouseEvent);

    using Callback = runtime::Function<void(runtime::Ref<FinObject>)>;

    // No buttons: the left one only.
    FinMouseEvent(const runtime::Ref<FinObject>& object, Callback onMouseDown, Callback onMouseUp, Callback onMouseOver,
                  Callback onMouseOut, bool mouseChildren, bool mouseEnabled, bool pixelPerfect,
                  std::optional<std::vector<int32_t>> mouseButtons);
    ~FinMouseEvent() override;

    void destroy() override;

    runtime::Ref<FinObject> object;
    Callback onMouseDown;
    Callback onMouseUp;
    Callback onMouseClick;
    Callback onMouseDoubleClick;
    Callback onMouseOver;
    Callback onMouseOut;
    Callback onMouseMove;
    Callback onMouseWheel;
    bool mouseChildren = false;
    bool mouseEnabled = true;
    bool pixelPerfect = false;
    runtime::Ref<FinSprite> sprite;
    runtime::Nullable<std::vector<int32_t>> mouseButtons;

    static runtime::Ref<FinMouseEventManager> globalManager;
};

}  // namespace finch::input::mouse
