#include "wren/ui/Touch.h"

#include "runtime/ClassInfo.h"

namespace wren::ui {

runtime::Ref<app::_Event_wren_ui_Touch_Void> Touch::onCancel = runtime::make<app::_Event_wren_ui_Touch_Void>();
runtime::Ref<app::_Event_wren_ui_Touch_Void> Touch::onEnd = runtime::make<app::_Event_wren_ui_Touch_Void>();
runtime::Ref<app::_Event_wren_ui_Touch_Void> Touch::onMove = runtime::make<app::_Event_wren_ui_Touch_Void>();
runtime::Ref<app::_Event_wren_ui_Touch_Void> Touch::onStart = runtime::make<app::_Event_wren_ui_Touch_Void>();

RUNTIME_REGISTER_CLASS(Touch, "wren.ui.Touch", runtime::Object) {
    c.field("device", &Touch::device)
        .field("dx", &Touch::dx)
        .field("dy", &Touch::dy)
        .field("id", &Touch::id)
        .field("pressure", &Touch::pressure)
        .field("x", &Touch::x)
        .field("y", &Touch::y)
        .staticField("onCancel", &Touch::onCancel)
        .staticField("onEnd", &Touch::onEnd)
        .staticField("onMove", &Touch::onMove)
        .staticField("onStart", &Touch::onStart)
        .constructor([](runtime::Args a) {
            using runtime::argOr;
            return runtime::make<Touch>(argOr(a, 0, 0.0), argOr(a, 1, 0.0), argOr(a, 2, int32_t(0)), argOr(a, 3, 0.0),
                                        argOr(a, 4, 0.0), argOr(a, 5, 0.0), argOr(a, 6, int32_t(0)));
        });
}

Touch::Touch(double x, double y, int32_t id, double dx, double dy, double pressure, int32_t device)
    : device(device), dx(dx), dy(dy), id(id), pressure(pressure), x(x), y(y) {}

}  // namespace wren::ui
