// The base of a start-up preloader display: turns the host's "progress" and "complete" into
// `onInit`, `onUpdate` and `onLoaded`, and tells the host it is finished by dispatching "unload" on
// itself. Cancelling "complete" keeps the host waiting for that "unload".
#pragma once

#include <cstdint>

#include "heron/display/Sprite.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"

namespace finch::system::_FinBasePreloader {

class DefaultPreloader : public heron::display::Sprite {
    RUNTIME_CLASS(DefaultPreloader);

    DefaultPreloader();
    ~DefaultPreloader() override;

    virtual void onInit();
    // Dispatches "unload" on the display.
    virtual void onLoaded();
    virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal);

    void onAddedToStage(heron::events::Event& event);
    void onProgress(heron::events::Event& event);
    void onComplete(heron::events::Event& event);

protected:
    // The registered listeners, kept to be removed by identity; each reaches the display weakly.
    heron::events::EventListener onAddedToStage_;
    heron::events::EventListener onProgress_;
    heron::events::EventListener onComplete_;
};

}  // namespace finch::system::_FinBasePreloader
