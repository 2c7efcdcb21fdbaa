#include "finch/FinBasic.h"

#include <utility>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/group/FinTypedContainer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace finch {

FinBasic::FinBasic() : ID(std::exchange(idEnumerator, idEnumerator + 1)) {}

void FinBasic::destroy() {
    if (runtime::Ref<group::FinTypedContainer> holder = container.lock()) holder->remove(runtime::Ref<FinBasic>(this));
    container = nullptr;
    set_exists(false);
    _cameras = nullptr;
}

// A killed object is kept for reuse, so it keeps the cameras it draws on.
void FinBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void FinBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void FinBasic::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    runtime::Object::followedLinks_(way, links);
    if (way == runtime::LinkWay::Up) links.add(container);
}

runtime::Ref<CameraList> FinBasic::getCameras() {
    if (_cameras) return _cameras;
    if (runtime::Ref<group::FinTypedContainer> holder = container.lock()) return holder->getCameras();
    return FinCamera::_defaultCameras;
}

runtime::Ref<FinCamera> FinBasic::getDefaultCamera() {
    runtime::Ref<CameraList> list = getCameras();
    if (list && !list->items.empty()) return list->items.front();
    return FinG::camera;
}

runtime::Ref<CameraList> FinBasic::getCamerasLegacy() const {
    return _cameras ? _cameras : FinCamera::_defaultCameras;
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinBasic, "finch.FinBasic", runtime::Object) {
    using finch::FinBasic;
    c.field("ID", &FinBasic::ID);
    c.field("active", &FinBasic::active).property("active", nullptr, &FinBasic::set_active);
    c.field("visible", &FinBasic::visible).property("visible", nullptr, &FinBasic::set_visible);
    c.field("alive", &FinBasic::alive).property("alive", nullptr, &FinBasic::set_alive);
    c.field("exists", &FinBasic::exists).property("exists", nullptr, &FinBasic::set_exists);
    c.field("finchType", &FinBasic::finchType);
    c.field("container", [](FinBasic& b) { return runtime::Value(b.get_container()); });
    c.method("destroy", &FinBasic::destroy).method("kill", &FinBasic::kill).method("revive", &FinBasic::revive);
    c.method("update", &FinBasic::update).method("draw", &FinBasic::draw);
    c.method("set_visible", &FinBasic::set_visible).method("set_active", &FinBasic::set_active);
    c.method("set_exists", &FinBasic::set_exists).method("set_alive", &FinBasic::set_alive);
    c.method("get_container", &FinBasic::get_container);
    c.field("_cameras", &FinBasic::_cameras);
    c.method("getCameras", &FinBasic::getCameras).method("set_cameras", &FinBasic::set_cameras, runtime::mayBeNull<0>);
    c.method("getCamerasLegacy", &FinBasic::getCamerasLegacy).method("getDefaultCamera", &FinBasic::getDefaultCamera);
    c.staticField("idEnumerator", &FinBasic::idEnumerator);
}
