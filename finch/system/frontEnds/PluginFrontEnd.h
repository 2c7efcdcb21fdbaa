// The framework objects that are updated and drawn every frame whatever the state, and that stay
// across state switches: the timer, tween, mouse-event and input-text managers first, then whatever the game adds (the
// physics bridge). The game object runs them (FinGame::update and draw).
#pragma once

#include <cstdint>
#include <vector>

#include "finch/FinBasic.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::system::frontEnds {

class PluginFrontEnd : public runtime::Object {
    RUNTIME_CLASS(PluginFrontEnd);

    // Makes the timer, tween, mouse-event and input-text managers, which also become the global
    // ones of their kinds.
    PluginFrontEnd();

    // Appends the plugin, listed already or not (it then runs twice per frame), and returns it.
    // Null is refused and answered: the frame loop calls every entry without looking.
    template <class T>
    runtime::Ref<T> addPlugin(const runtime::Ref<T>& plugin) {
        if (plugin) list.emplace_back(plugin);
        return plugin;
    }
    // Removes every plugin of the class or a subclass, walking from the end; true when one went.
    template <class T>
    bool removeAllByType() {
        return removeAllIf([](FinBasic* plugin) { return dynamic_cast<T*>(plugin) != nullptr; });
    }
    // The same for a class known by its registration.
    bool removeAllByType(const runtime::ClassInfo* type);

    // Every plugin that exists and is active, in list order; the length is read anew after each,
    // so a plugin may add more while the list runs.
    void update(double elapsed);
    // Every plugin that exists and is visible, in list order.
    void draw();

    std::vector<runtime::Ref<FinBasic>> list;
    bool drawOnTop = false;

private:
    bool removeAllIf(bool (*matches)(FinBasic*));
};

}  // namespace finch::system::frontEnds
