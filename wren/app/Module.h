// The base of modules: an exit listener list and attach/detach hooks that do nothing here.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "wren/app/Event.h"
#include "wren/app/IModule.h"

namespace wren::app {

class Module : public runtime::Object, public IModule {
    RUNTIME_CLASS(Module);

    Module();

    void __registerWrenModule(Application* application) override {}
    void __unregisterWrenModule(Application* application) override {}

    runtime::Ref<_Event_Int_Void> onExit;
};

}  // namespace wren::app
