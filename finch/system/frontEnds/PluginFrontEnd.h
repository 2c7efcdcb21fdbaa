// The objects updated and drawn every frame beside the current state, kept across state switches
// and game resets. It starts with the managers that timers and tweens run from, each also made
// its class's global manager.
#pragma once

#include <vector>

#include "finch/FinBasic.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace runtime {
class ClassInfo;
}

namespace finch::system::frontEnds {

class PluginFrontEnd : public runtime::Object {
    RUNTIME_CLASS(PluginFrontEnd);

    PluginFrontEnd();

    // Listed again when it already is, so that it runs twice per frame. Null is refused (and
    // answered), since the frame loop calls every entry without looking.
    template <class T>
    runtime::Ref<T> addPlugin(const runtime::Ref<T>& plugin) {
        if (plugin) list.push_back(plugin);
        return plugin;
    }
    // Removes every entry of `type` or a subclass of it, last to first; true when any went.
    bool removeAllByType(const runtime::ClassInfo* type);

    // The game object's two plugin duties; both read the length afresh, as a plugin may add
    // or remove plugins.
    void update(double elapsed);
    void draw();

    std::vector<runtime::Ref<FinBasic>> list;
    bool drawOnTop = false;
};

}  // namespace finch::system::frontEnds
