// What the application attaches to itself: a module hears of its attachment and detachment.
#pragma once

namespace wren::app {

class Application;

class IModule {
public:
    virtual ~IModule() = default;
    virtual void __registerWrenModule(Application* application) = 0;
    virtual void __unregisterWrenModule(Application* application) = 0;
};

}  // namespace wren::app
