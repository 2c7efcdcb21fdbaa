// The cameras through which the game is drawn (FinG::cameras): adds their display sprites to the
// game below its input container and takes them off, keeps the default draw targets (published
// as FinCamera::_defaultCameras), one background colour for all, and the per-frame work the game
// object runs on every camera: update, clear and fill before the draw, render and effects after.
#pragma once

#include <cstdint>
#include <vector>

#include "finch/CameraList.h"
#include "finch/util/FinColor.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch {
class FinCamera;
}

namespace finch::system::frontEnds {

class CameraFrontEnd : public runtime::Object {
    RUNTIME_CLASS(CameraFrontEnd);

    CameraFrontEnd();
    ~CameraFrontEnd() override;

    // Lists the camera (twice when it is listed already) and puts its sprite directly below the
    // game's input container; `defaultDrawTarget` makes objects without cameras draw to it.
    runtime::Ref<FinCamera> add(const runtime::Ref<FinCamera>& camera, bool defaultDrawTarget = true);
    // A camera that is not listed is warned about and left alone.
    void remove(const runtime::Ref<FinCamera>& camera, bool destroy = true);
    // Every camera removed and destroyed; the given camera, or a new default one, becomes
    // FinG::camera.
    void reset(const runtime::Ref<FinCamera>& newCamera = nullptr);
    void resize();
    [[nodiscard]] util::FinColor get_bgColor() const;
    util::FinColor set_bgColor(util::FinColor value);

    // The game object's per-frame work, in list order over the cameras that exist and are active
    // (update) or visible (the rest).
    void update(double elapsed);
    void lock();
    void render();
    void unlock();

    std::vector<runtime::Ref<FinCamera>> list;
    // Published as FinCamera::_defaultCameras; the front end never replaces it, and a caller by
    // name who does publishes the new list with it.
    runtime::Ref<CameraList> defaults;
    runtime::Ref<util::_FinSignal::FinSignal1> cameraAdded;
    runtime::Ref<util::_FinSignal::FinSignal1> cameraRemoved;
    runtime::Ref<util::_FinSignal::FinSignal1> cameraResized;
    bool useBufferLocking = false;
};

}  // namespace finch::system::frontEnds
