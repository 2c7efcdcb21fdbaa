// The root of every framework object that lives in a state: a unique id, the four flags that
// containers and the game test before updating (`exists`, `active`) and drawing (`exists`,
// `visible`), the container that holds it, and the life-cycle operations subclasses override.
// Every change of a flag, `kill` and `revive` included, goes through its virtual setter.
#pragma once

#include <cstdint>

#include "finch/CameraList.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Links.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace finch {

namespace group {
class FinTypedContainer;
}
class FinCamera;

class FinBasic : public runtime::Object, public util::IFinDestroyable {
    RUNTIME_CLASS(FinBasic);

    FinBasic();

    // Leaves the container (its slot becomes null), then `exists` = false.
    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed) {}
    virtual void draw() {}
    virtual bool set_visible(bool value) { return visible = value; }
    virtual bool set_active(bool value) { return active = value; }
    virtual bool set_exists(bool value) { return exists = value; }
    virtual bool set_alive(bool value) { return alive = value; }
    // Its own list, else its container's, else the default cameras.
    [[nodiscard]] virtual runtime::Ref<CameraList> getCameras();
    // Null gives the object back to its container's (or the default) cameras.
    virtual runtime::Ref<CameraList> set_cameras(const runtime::Ref<CameraList>& value) { return _cameras = value; }
    // The first of its cameras, else FinG::camera.
    [[nodiscard]] runtime::Ref<FinCamera> getDefaultCamera();
    // Its own list, else the default cameras, without asking the container: what draw loops walk.
    [[nodiscard]] runtime::Ref<CameraList> getCamerasLegacy() const;

    [[nodiscard]] group::FinTypedContainer* get_container() const { return container.get(); }
    // Up: the container, whose cameras the object's are when it has none.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    static inline int32_t idEnumerator = 0;

    int32_t ID = 0;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    // 0 basic, 1 object, 2 group, 3 tile map, 4 sprite group.
    int32_t finchType = 0;
    // Null: the cameras are inherited.
    runtime::Ref<CameraList> _cameras;
    // Set and cleared by the container; weak, as the object may outlive a container that was
    // dropped without being destroyed.
    runtime::Weak<group::FinTypedContainer> container;
};

}  // namespace finch
