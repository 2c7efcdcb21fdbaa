#include "finch/FinSubState.h"

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/system/FinBGSprite.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"

namespace finch {

FinSubState::FinSubState(int32_t bgColor) {
    if (FinG::renderTile) _bgSprite = runtime::make<system::FinBGSprite>();
    set_bgColor(bgColor);
}

int32_t FinSubState::set_bgColor(int32_t value) {
    if (FinG::renderTile && _bgSprite) {
        _bgSprite->set_alpha(static_cast<double>((static_cast<uint32_t>(value) >> 24) & 0xFF) / 255);
        _bgSprite->visible = _bgSprite->alpha > 0;
        _bgSprite->set_color(static_cast<uint32_t>(value) & 0xFFFFFF);
    }
    return _bgColor = value;
}

void FinSubState::draw() {
    if (FinG::renderBlit) {
        if (const runtime::Ref<CameraList> cameras = getCamerasLegacy()) {
            for (size_t i = 0; i < cameras->items.size(); ++i) {
                if (const runtime::Ref<FinCamera> camera = cameras->items[i]) camera->fill(_bgColor);
            }
        }
    } else if (_bgSprite && _bgSprite->visible) {
        _bgSprite->draw();
    }
    FinState::draw();
}

void FinSubState::close() {
    runtime::Ref<FinState> parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void FinSubState::destroy() {
    FinState::destroy();
    closeCallback = nullptr;
    openCallback = nullptr;
    _parentState = nullptr;
    _bgSprite = util::FinDestroyUtil::destroy(_bgSprite);
}

}  // namespace finch

RUNTIME_REGISTER_CLASS(finch::FinSubState, "finch.FinSubState", finch::FinState) {
    using finch::FinSubState;
    using runtime::Args;
    c.field("openCallback", &FinSubState::openCallback).field("closeCallback", &FinSubState::closeCallback);
    c.field("_parentState", &FinSubState::_parentState).field("_bgColor", &FinSubState::_bgColor);
    c.field("_created", &FinSubState::_created).field("_bgSprite", &FinSubState::_bgSprite);
    c.method("draw", &FinSubState::draw);
    c.property("bgColor", &FinSubState::get_bgColor, &FinSubState::set_bgColor);
    c.method("close", &FinSubState::close).method("get_bgColor", &FinSubState::get_bgColor);
    c.method("set_bgColor", &FinSubState::set_bgColor);
    c.constructor([](Args a) { return runtime::make<FinSubState>(runtime::argOr(a, 0, 0)); });
}
