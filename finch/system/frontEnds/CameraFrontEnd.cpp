#include "finch/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>
#include <vector>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinSprite.h"
#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Sprite.h"
#include "runtime/ClassInfo.h"

namespace finch {
runtime::Ref<system::frontEnds::CameraFrontEnd> FinG::cameras = runtime::make<system::frontEnds::CameraFrontEnd>();
runtime::Ref<FinCamera> FinG::camera;
}  // namespace finch

namespace finch::system::frontEnds {

using runtime::Ref;

namespace {

bool live(const FinCamera* camera) { return camera && camera->exists && camera->visible; }

}  // namespace

CameraFrontEnd::CameraFrontEnd()
    : defaults(runtime::make<CameraList>()),
      cameraAdded(runtime::make<util::_FinSignal::FinSignal1>()),
      cameraRemoved(runtime::make<util::_FinSignal::FinSignal1>()),
      cameraResized(runtime::make<util::_FinSignal::FinSignal1>()) {
    FinCamera::_defaultCameras = defaults;
}

CameraFrontEnd::~CameraFrontEnd() = default;

Ref<FinCamera> CameraFrontEnd::add(const Ref<FinCamera>& camera, bool defaultDrawTarget) {
    // Listed cameras are removed at exit, before the graphic cache their screens are in.
    FinG::takeDownAtExit_();
    if (FinGame* game = FinG::game.get(); game && camera && camera->heronSprite) {
        game->addChildAt(camera->heronSprite.get(), game->getChildIndex(game->_inputContainer.get()));
    }
    list.push_back(camera);
    if (defaultDrawTarget) defaults->items.push_back(camera);
    if (camera) camera->ID = static_cast<int32_t>(list.size()) - 1;
    cameraAdded->dispatch1(runtime::Value(camera));
    return camera;
}

void CameraFrontEnd::remove(const Ref<FinCamera>& given, bool destroy) {
    // Held here: the argument may be the list's own entry, erased below.
    const Ref<FinCamera> camera = given;
    const auto it = camera ? std::find(list.begin(), list.end(), camera) : list.end();
    if (it == list.end()) {
        FinG::warn_("FinG.cameras.remove(): The camera you attempted to remove is not a part of the game.",
                    wren::utils::PosInfos("finch.system.frontEnds.CameraFrontEnd", "remove"));
        return;
    }
    if (FinGame* game = FinG::game.get(); game && camera->heronSprite && camera->heronSprite->parent == game) {
        game->removeChild(camera->heronSprite.get());
    }
    list.erase(it);
    auto& d = defaults->items;
    if (auto found = std::find(d.begin(), d.end(), camera); found != d.end()) d.erase(found);
    if (FinG::renderTile) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]) list[i]->ID = static_cast<int32_t>(i);
        }
    }
    if (destroy) camera->destroy();
    cameraRemoved->dispatch1(runtime::Value(camera));
}

void CameraFrontEnd::reset(const Ref<FinCamera>& newCamera) {
    FinG::camera = nullptr;
    // The cameras listed when the reset began: a listener told of a removal may list cameras again
    // (reset the list itself, say), and those stay, where emptying the list would never end.
    const std::vector<Ref<FinCamera>> present = list;
    for (const Ref<FinCamera>& camera : present) {
        if (camera && std::find(list.begin(), list.end(), camera) != list.end()) remove(camera);
    }
    // A null entry (a list written by name) is no camera of the game; it only leaves the list.
    std::erase(list, nullptr);
    Ref<FinCamera> camera = newCamera ? newCamera : runtime::make<FinCamera>();
    FinG::camera = add(camera);
    camera->ID = 0;
    FinCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::resize() {
    for (size_t i = 0; i < list.size(); ++i) {
        if (Ref<FinCamera> camera = list[i]) camera->onResize();
    }
}

util::FinColor CameraFrontEnd::get_bgColor() const { return FinG::camera ? FinG::camera->bgColor : util::color::BLACK; }

util::FinColor CameraFrontEnd::set_bgColor(util::FinColor value) {
    for (const Ref<FinCamera>& camera : list) {
        if (camera) camera->bgColor = value;
    }
    return value;
}

void CameraFrontEnd::update(double elapsed) {
    for (size_t i = 0; i < list.size(); ++i) {
        Ref<FinCamera> camera = list[i];
        if (camera && camera->exists && camera->active) camera->update(elapsed);
    }
}

void CameraFrontEnd::lock() {
    if (FinG::renderTile) graphics::tile::FinDrawBaseItem::drawCalls = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Ref<FinCamera> camera = list[i];
        if (!live(camera.get())) continue;
        if (FinG::renderBlit) {
            camera->checkResize();
            if (useBufferLocking && camera->buffer) camera->buffer->lock();
        }
        if (FinG::renderTile) {
            camera->clearDrawStack();
            if (heron::display::Graphics* graphics = camera->canvasGraphics_()) graphics->clear();
        }
        if (FinG::renderBlit) {
            camera->fill(camera->bgColor, camera->useBgAlphaBlending, 1.0);
            if (camera->screen) camera->screen->dirty = true;
        } else {
            camera->fill(util::color::rgb(camera->bgColor), camera->useBgAlphaBlending,
                         util::color::alpha(camera->bgColor) / 255.0);
        }
    }
}

void CameraFrontEnd::render() {
    if (!FinG::renderTile) return;
    for (size_t i = 0; i < list.size(); ++i) {
        Ref<FinCamera> camera = list[i];
        if (live(camera.get())) camera->render();
    }
}

void CameraFrontEnd::unlock() {
    for (size_t i = 0; i < list.size(); ++i) {
        Ref<FinCamera> camera = list[i];
        if (!live(camera.get())) continue;
        camera->drawFX();
        if (FinG::renderBlit && useBufferLocking && camera->buffer) camera->buffer->unlock();
        if (FinG::renderBlit && camera->screen) camera->screen->dirty = true;
    }
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::CameraFrontEnd, "finch.system.frontEnds.CameraFrontEnd",
                       runtime::Object) {
    using finch::FinCamera;
    using finch::system::frontEnds::CameraFrontEnd;
    using runtime::Args;
    using runtime::Value;
    c.field("list", &CameraFrontEnd::list);
    c.field(
        "defaults", [](CameraFrontEnd& f) { return Value(f.defaults); },
        [](CameraFrontEnd& f, const Value& v) {
            f.defaults = v.as<finch::CameraList>();
            FinCamera::_defaultCameras = f.defaults;
        });
    c.field("cameraAdded", &CameraFrontEnd::cameraAdded).field("cameraRemoved", &CameraFrontEnd::cameraRemoved);
    c.field("cameraResized", &CameraFrontEnd::cameraResized);
    c.field("useBufferLocking", &CameraFrontEnd::useBufferLocking);
    c.property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor);
    c.method("add", 2, [](CameraFrontEnd& f, Args a) {
        const bool asDefault = a.size() < 2 || a[1].isNull() || a[1].toBool();
        return Value(f.add(runtime::argOr<runtime::Ref<FinCamera>>(a, 0, nullptr), asDefault));
    });
    c.method("remove", 2, [](CameraFrontEnd& f, Args a) {
        f.remove(runtime::argOr<runtime::Ref<FinCamera>>(a, 0, nullptr),
                 a.size() < 2 || a[1].isNull() || a[1].toBool());
        return Value();
    });
    c.method("reset", 1, [](CameraFrontEnd& f, Args a) {
        f.reset(a.empty() ? nullptr : runtime::argOr<runtime::Ref<FinCamera>>(a, 0, nullptr));
        return Value();
    });
    c.method("resize", &CameraFrontEnd::resize);
    c.method("get_bgColor", &CameraFrontEnd::get_bgColor).method("set_bgColor", &CameraFrontEnd::set_bgColor);
}
