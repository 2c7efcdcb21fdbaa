#include "wren/app/Module.h"

#include "runtime/ClassInfo.h"

namespace wren::app {

RUNTIME_REGISTER_CLASS(Module, "wren.app.Module", runtime::Object) { c.field("onExit", &Module::onExit); }

Module::Module() : onExit(runtime::make<_Event_Int_Void>()) {}

}  // namespace wren::app
