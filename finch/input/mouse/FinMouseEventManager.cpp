#include "finch/input/mouse/FinMouseEventManager.h"

#include <algorithm>

#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/FinObject.h"
#include "finch/FinSprite.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/input/mouse/FinMouseButton.h"
#include "finch/system/frontEnds/SignalFrontEnd.h"
#include "runtime/ClassInfo.h"
#include "runtime/ValueConversions.h"
#include "runtime/Weak.h"

namespace finch::input::mouse {

using runtime::Ref;

Ref<FinMouseEventManager> FinMouseEvent::globalManager;

FinMouseEvent::FinMouseEvent(const Ref<FinObject>& target, Callback down, Callback up, Callback over, Callback out,
                             bool children, bool enabled, bool perfect, std::optional<std::vector<int32_t>> buttons)
    : object(target),
      onMouseDown(std::move(down)),
      onMouseUp(std::move(up)),
      onMouseOver(std::move(over)),
      onMouseOut(std::move(out)),
      mouseChildren(children),
      mouseEnabled(enabled),
      pixelPerfect(perfect),
      sprite(dynamic_cast<FinSprite*>(target.get())),
      mouseButtons(buttons ? std::move(buttons) : std::vector<int32_t>{FinMouseButton::LEFT}) {}

FinMouseEvent::~FinMouseEvent() = default;

void FinMouseEvent::destroy() {
    object = nullptr;
    sprite = nullptr;
    onMouseDown = nullptr;
    onMouseUp = nullptr;
    onMouseClick = nullptr;
    onMouseDoubleClick = nullptr;
    onMouseOver = nullptr;
    onMouseOut = nullptr;
    onMouseMove = nullptr;
    onMouseWheel = nullptr;
    mouseButtons.reset();
}

namespace {

bool shown(const FinObject* object) { return object && object->exists && object->visible; }

bool holds(const FinMouseEventManager::Events& list, const FinObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const Ref<FinMouseEvent>& e) { return e && e->object.get() == object; });
}

// A callback of the registration with its object, both held for the call: a callback may destroy
// the registration.
void call(const Ref<FinMouseEvent>& event, FinMouseEvent::Callback FinMouseEvent::*which) {
    const FinMouseEvent::Callback callback = (*event).*which;
    const Ref<FinObject> object = event->object;
    if (callback) callback(object);
}

}  // namespace

FinMouseEventManager::FinMouseEventManager() : _point(math::FinPoint::fromPool(0, 0)) {
    _list = Events();
    _overList = Events();
    _downList = Events();
    _clickList = Events();
    removeAllOnSwitch_ = [self = runtime::Weak<FinMouseEventManager>(this)] {
        if (const Ref<FinMouseEventManager> manager = self.lock()) manager->removeAll();
    };
    FinG::signals->preStateSwitch->add(removeAllOnSwitch_);
}

FinMouseEventManager::~FinMouseEventManager() = default;

bool FinMouseEventManager::checkOverlap(FinMouseEvent& event) {
    const Ref<FinObject> object = event.object;
    const Ref<CameraList> cameras = object ? object->getCameras() : nullptr;
    if (!cameras || !FinG::mouse) return false;
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        const Ref<FinCamera> camera = cameras->items[i];
        if (!camera) continue;
        _point = FinG::mouse->getViewPosition(camera.get(), _point);
        const bool inside = camera->viewMarginX < _point->x && _point->x < camera->width - camera->viewMarginX &&
                            camera->viewMarginY < _point->y && _point->y < camera->height - camera->viewMarginY;
        if (!inside) continue;
        _point = FinG::mouse->getWorldPosition(camera.get(), _point);
        const bool hit = event.pixelPerfect && event.sprite ? event.sprite->pixelsOverlapPoint(*_point, 1, camera.get())
                                                            : object->overlapsPoint(*_point, true, camera.get());
        if (hit) return true;
    }
    return false;
}

void FinMouseEventManager::update(double) {
    if (!_list || !FinG::mouse) return;
    FinMouse& mouse = *FinG::mouse;
    Events current;
    for (size_t i = 0; _list && i < _list->size(); ++i) {
        const Ref<FinMouseEvent> event = (*_list)[i];
        const FinObject* object = event ? event->object.get() : nullptr;
        if (!object || !object->alive || !object->exists || !object->visible || !event->mouseEnabled) continue;
        if (!checkOverlap(*event)) continue;
        current.push_back(event);
        if (!event->mouseChildren) break;
    }

    const Events previous = *_overList;
    for (const Ref<FinMouseEvent>& event : previous) {
        if (!event->onMouseOut) continue;
        if (!shown(event->object.get()) || !holds(current, event->object.get())) call(event, &FinMouseEvent::onMouseOut);
    }
    for (const Ref<FinMouseEvent>& event : current) {
        if (event->onMouseOver && shown(event->object.get()) && !holds(previous, event->object.get())) {
            call(event, &FinMouseEvent::onMouseOver);
        }
    }
    if (!mouse.enabled) return;

    if (mouse.x != mouse._prevX || mouse.y != mouse._prevY) {
        for (const Ref<FinMouseEvent>& event : current) {
            if (event->onMouseMove && shown(event->object.get())) call(event, &FinMouseEvent::onMouseMove);
        }
    }
    // Down and up once per listed button in that state; an id that is not a button is skipped.
    const auto buttons = [&](FinMouseEvent::Callback FinMouseEvent::*which, bool (FinInput::*state)() const) {
        for (const Ref<FinMouseEvent>& event : current) {
            if (!((*event).*which) || !shown(event->object.get()) || !event->mouseButtons) continue;
            const std::vector<int32_t> ids = *event->mouseButtons;
            for (int32_t id : ids) {
                const FinMouseButton* button = FinMouseButton::getByID(id);
                if (button && (button->*state)()) call(event, which);
            }
        }
    };
    buttons(&FinMouseEvent::onMouseDown, &FinInput::get_justPressed);
    const FinMouseButton* left = FinMouseButton::getByID(FinMouseButton::LEFT);
    if (left && left->get_justPressed()) {
        for (const Ref<FinMouseEvent>& event : current) {
            if ((event->onMouseClick || event->onMouseDoubleClick) && shown(event->object.get())) _downList->push_back(event);
        }
    }
    buttons(&FinMouseEvent::onMouseUp, &FinInput::get_justReleased);

    const Ref<FinGame> game = FinG::game.lock();
    const int32_t ticks = game ? game->ticks : 0;
    if (!_clickList->empty() && maxDoubleClickDelay < ticks - mouseClickedTime) _clickList = Events();
    if (left && left->get_justReleased()) {
        mouseClickedTime = ticks;
        const Events previousClicks = *_clickList;
        if (!previousClicks.empty()) _clickList = Events();
        const Events down = *_downList;
        for (const Ref<FinMouseEvent>& event : down) {
            const FinObject* object = event->object.get();
            if (!shown(object) || !holds(current, object)) continue;
            call(event, &FinMouseEvent::onMouseClick);
            if (event->onMouseDoubleClick) {
                if (holds(previousClicks, event->object.get())) call(event, &FinMouseEvent::onMouseDoubleClick);
                else _clickList->push_back(event);
            }
        }
    }
    if (!_downList->empty() && !(left && left->get_pressed())) _downList = Events();
    if (mouse.wheel != 0) {
        for (const Ref<FinMouseEvent>& event : current) {
            if (event->onMouseWheel && shown(event->object.get())) call(event, &FinMouseEvent::onMouseWheel);
        }
    }
    _overList = std::move(current);
}

Ref<FinMouseEvent> FinMouseEventManager::get(const FinObject* object, const Events* list) const {
    const Events* in = list ? list : (_list ? &*_list : nullptr);
    if (!in) return nullptr;
    for (const Ref<FinMouseEvent>& event : *in) {
        if (event && event->object.get() == object) return event;
    }
    return nullptr;
}

void FinMouseEventManager::removeAll() {
    if (_list) {
        const Events all = *_list;
        for (const Ref<FinMouseEvent>& event : all) {
            if (event) event->destroy();
        }
        _list->clear();
    }
    _overList = Events();
    _downList = Events();
    _clickList = Events();
}

void FinMouseEventManager::clearRegistry() {
    _overList.reset();
    _downList.reset();
    _clickList.reset();
    if (_list) {
        const Events all = *_list;
        for (const Ref<FinMouseEvent>& event : all) {
            if (event) event->destroy();
        }
        _list->clear();
    }
    _list.reset();
}

void FinMouseEventManager::destroy() {
    clearRegistry();
    if (_point) _point->put();
    _point = nullptr;
    FinG::signals->preStateSwitch->remove(removeAllOnSwitch_);
    FinBasic::destroy();
}

Ref<FinMouseEvent> FinMouseEventManager::add(const Ref<FinMouseEvent>& event) {
    if (!event || !event->object || !_list) return event;
    if (Ref<FinMouseEvent> known = get(event->object.get())) return known;
    _list->push_back(event);
    return event;
}

bool FinMouseEventManager::remove(const FinObject* object) {
    if (!_list || !object) return false;
    const Ref<FinMouseEvent> event = get(object);
    if (!event) return false;
    for (std::optional<Events>* list : {&_list, &_overList, &_downList, &_clickList}) {
        if (*list) std::erase(**list, event);
    }
    event->destroy();
    return true;
}

}  // namespace finch::input::mouse

RUNTIME_REGISTER_CLASS(finch::input::mouse::FinMouseEvent, "finch.input.mouse.FinMouseEvent", runtime::Object) {
    using finch::input::mouse::FinMouseEvent;
    c.field("object", &FinMouseEvent::object).field("mouseChildren", &FinMouseEvent::mouseChildren);
    c.field("mouseEnabled", &FinMouseEvent::mouseEnabled).field("pixelPerfect", &FinMouseEvent::pixelPerfect);
    c.field("sprite", &FinMouseEvent::sprite).field("mouseButtons", &FinMouseEvent::mouseButtons);
    c.staticField("globalManager", &FinMouseEvent::globalManager);
    // The callbacks read by name, outside the field list.
    const std::pair<const char*, FinMouseEvent::Callback FinMouseEvent::*> callbacks[] = {
        {"onMouseDown", &FinMouseEvent::onMouseDown},   {"onMouseUp", &FinMouseEvent::onMouseUp},
        {"onMouseClick", &FinMouseEvent::onMouseClick}, {"onMouseDoubleClick", &FinMouseEvent::onMouseDoubleClick},
        {"onMouseOver", &FinMouseEvent::onMouseOver},   {"onMouseOut", &FinMouseEvent::onMouseOut},
        {"onMouseMove", &FinMouseEvent::onMouseMove},   {"onMouseWheel", &FinMouseEvent::onMouseWheel}};
    for (const auto& [name, callback] : callbacks) {
        c.field(name, [member = callback](FinMouseEvent& e) { return runtime::toValue(e.*member); });
        c.unlisted(name);
    }
    c.method("destroy", &FinMouseEvent::destroy);
    c.constructor([](runtime::Args a) {
        const auto callback = [&](size_t i) { return runtime::fromValue<FinMouseEvent::Callback>(runtime::arg<runtime::Value>(a, i)); };
        return runtime::make<FinMouseEvent>(runtime::argOr<runtime::Ref<finch::FinObject>>(a, 0, nullptr), callback(1),
                                            callback(2), callback(3), callback(4), runtime::argOr(a, 5, false),
                                            runtime::argOr(a, 6, true), runtime::argOr(a, 7, false),
                                            runtime::arg<std::optional<std::vector<int32_t>>>(a, 8));
    });
}

RUNTIME_REGISTER_CLASS(finch::input::mouse::FinMouseEventManager, "finch.input.mouse.FinMouseEventManager", finch::FinBasic) {
    using finch::input::mouse::FinMouseEventManager;
    using runtime::Args;
    using runtime::Value;
    c.field("_list", &FinMouseEventManager::_list).field("_overList", &FinMouseEventManager::_overList);
    c.field("_downList", &FinMouseEventManager::_downList).field("_clickList", &FinMouseEventManager::_clickList);
    c.field("mouseClickedTime", &FinMouseEventManager::mouseClickedTime).field("_point", &FinMouseEventManager::_point);
    c.field("maxDoubleClickDelay", &FinMouseEventManager::maxDoubleClickDelay);
    c.method("update", &FinMouseEventManager::update).method("destroy", &FinMouseEventManager::destroy);
    c.method("removeAll", &FinMouseEventManager::removeAll).method("clearRegistry", &FinMouseEventManager::clearRegistry);
    c.method("checkOverlap", 1, [](FinMouseEventManager& m, Args a) -> Value {
        return Value(m.checkOverlap(*runtime::arg<runtime::Ref<finch::input::mouse::FinMouseEvent>>(a, 0)));
    });
    c.method("get", 2, [](FinMouseEventManager& m, Args a) -> Value {
        const auto object = runtime::argOr<runtime::Ref<finch::FinObject>>(a, 0, nullptr);
        const auto list = runtime::argOr(a, 1, Value());
        if (list.isNull()) return Value(m.get(object.get()));
        const auto events = runtime::fromValue<FinMouseEventManager::Events>(list);
        return Value(m.get(object.get(), &events));
    });
    c.constructor([](Args) { return runtime::make<FinMouseEventManager>(); });
}
