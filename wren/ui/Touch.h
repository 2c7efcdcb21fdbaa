// One touch point as the native layer reports it. The native loop keeps the points that are down
// and reuses released ones, so a listener may hold a touch only until its end event.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"

namespace wren::ui {

class Touch : public runtime::Object {
    RUNTIME_CLASS(Touch);

    Touch(double x = 0, double y = 0, int32_t id = 0, double dx = 0, double dy = 0, double pressure = 0,
          int32_t device = 0);

    int32_t device = 0;
    double dx = 0;
    double dy = 0;
    int32_t id = 0;
    double pressure = 0;
    double x = 0;
    double y = 0;

    static runtime::Ref<app::_Event_wren_ui_Touch_Void> onCancel;
    static runtime::Ref<app::_Event_wren_ui_Touch_Void> onEnd;
    static runtime::Ref<app::_Event_wren_ui_Touch_Void> onMove;
    static runtime::Ref<app::_Event_wren_ui_Touch_Void> onStart;
};

}  // namespace wren::ui
