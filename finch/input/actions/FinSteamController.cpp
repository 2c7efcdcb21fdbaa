#include "finch/input/actions/FinSteamController.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(finch::input::actions::FinSteamController, "finch.input.actions.FinSteamController", runtime::Object) {
    using finch::input::actions::FinSteamController;
    c.staticField("controllers", &FinSteamController::controllers);
    c.staticField("onControllerConnect", &FinSteamController::onControllerConnect);
    c.staticField("onOriginUpdate", &FinSteamController::onOriginUpdate);
    c.staticMethod("init", 0, [](runtime::Args) {
        FinSteamController::init();
        return runtime::Value();
    });
    c.staticMethod("getFirstActiveHandle", 0, [](runtime::Args) { return runtime::Value(FinSteamController::getFirstActiveHandle()); });
    c.constructor([](runtime::Args) { return runtime::make<FinSteamController>(); });
}

RUNTIME_REGISTER_CLASS(finch::input::actions::_FinSteamController::FinSteamControllerMetadata,
                       "finch.input.actions._FinSteamController.FinSteamControllerMetadata", runtime::Object) {
    c.constructor([](runtime::Args) { return runtime::make<finch::input::actions::_FinSteamController::FinSteamControllerMetadata>(); });
}
