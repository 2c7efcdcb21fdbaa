// The stage's mouse, touch and drag handling (the class is declared in Stage.h): hit testing the
// pointer, the button, click, double-click and release-outside events, the over, out and roll
// events, the cursor, the dragged sprite and its drop target, and the same per touch point.

#include <algorithm>
#include <cmath>
#include <exception>

#include "heron/Lib.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/TouchEvent.h"
#include "heron/ui/Mouse.h"
#include "heron/ui/_MouseCursor/MouseCursor_Impl_.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "wren/ui/Touch.h"
#include "wren/ui/Window.h"

namespace heron::display {

namespace {
namespace pointer_detail {

// Two scratch points from the shared pool, given back however the handler ends. Giving back runs
// the pool's clean function, which a caller by name may have replaced with one that fails: its error
// is the handler's when the handler ends normally, and is dropped while another error unwinds the
// handler, which would otherwise end the program.
struct PooledPoints {
    runtime::Ref<geom::Point> stagePoint = geom::Point::__pool->get();
    runtime::Ref<geom::Point> local = geom::Point::__pool->get();
    PooledPoints() = default;
    PooledPoints(const PooledPoints&) = delete;
    PooledPoints& operator=(const PooledPoints&) = delete;
    ~PooledPoints() noexcept(false) {
        const bool unwinding = std::uncaught_exceptions() > 0;
        try {
            geom::Point::__pool->release(local);
            geom::Point::__pool->release(stagePoint);
        } catch (const runtime::Exception&) {
            if (!unwinding) throw;
        }
    }
};

// Maps a point through the inverse of a matrix; a singular matrix maps everything to (-tx, -ty).
void applyInverse(const geom::Matrix& m, geom::Point& point) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        point.setTo(-m.tx, -m.ty);
        return;
    }
    const double x = point.x;
    const double y = point.y;
    point.setTo((m.c * (m.ty - y) + m.d * (x - m.tx)) / det, (m.a * (y - m.ty) + m.b * (m.tx - x)) / det);
}

int32_t truncToInt(double v) { return runtime::toInt32(std::trunc(v)); }

template <class T>
bool holds(const std::vector<T>& list, const DisplayObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& item) { return item.get() == object; });
}

// Keeps every object of a path alive while its events run: a listener may take the last owner
// away.
std::vector<runtime::Ref<DisplayObject>> holdPath(const std::vector<DisplayObject*>& path) {
    return {path.begin(), path.end()};
}

}  // namespace pointer_detail
}  // namespace

void Stage::windowToStage_(geom::Point& point) const { pointer_detail::applyInverse(*__displayMatrix, point); }

InteractiveObject* Stage::hitPath_(double x, double y, bool shapeFlag, std::vector<DisplayObject*>& path) {
    path.clear();
    InteractiveObject* target = nullptr;
    if (__hitTest(x, y, shapeFlag, &path, true, this) && !path.empty()) {
        target = dynamic_cast<InteractiveObject*>(path.back());
    } else {
        path.assign(1, this);
        target = this;
    }
    return target ? target : this;
}

void Stage::__onWrenMouseDown(wren::ui::Window* from, double x, double y, int32_t button) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    runtime::Ref<wren::ui::Window> hold(w);
    __dispatchPendingMouseEvent();
    const char* type = button == 1 ? "middleMouseDown" : button == 2 ? "rightMouseDown" : "mouseDown";
    __onMouse(type, pointer_detail::truncToInt(x * w->__scale), pointer_detail::truncToInt(y * w->__scale), button);
    if (!showDefaultContextMenu && button == 2) w->onMouseDown->cancel();
}

void Stage::__onWrenMouseUp(wren::ui::Window* from, double x, double y, int32_t button) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    runtime::Ref<wren::ui::Window> hold(w);
    __dispatchPendingMouseEvent();
    const char* type = button == 1 ? "middleMouseUp" : button == 2 ? "rightMouseUp" : "mouseUp";
    __onMouse(type, pointer_detail::truncToInt(x * w->__scale), pointer_detail::truncToInt(y * w->__scale), button);
    if (!showDefaultContextMenu && button == 2) w->onMouseUp->cancel();
}

void Stage::__onWrenMouseMove(wren::ui::Window* from, double x, double y) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    __pendingMouseEvent = true;
    __pendingMouseX = pointer_detail::truncToInt(x * w->__scale);
    __pendingMouseY = pointer_detail::truncToInt(y * w->__scale);
}

void Stage::__onWrenMouseWheel(wren::ui::Window* from, double deltaX, double deltaY,
                               wren::ui::MouseWheelMode deltaMode) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    runtime::Ref<wren::ui::Window> hold(w);
    __dispatchPendingMouseEvent();
    if (deltaMode == wren::ui::MouseWheelMode::PIXELS) {
        deltaX *= w->__scale;
        deltaY *= w->__scale;
    }
    __onMouseWheel(pointer_detail::truncToInt(deltaX), pointer_detail::truncToInt(deltaY), deltaMode);
}

void Stage::__onMouse(const std::string& type, double x, double y, int32_t button) {
    using events::MouseEvent;
    if (button > 2) return;
    runtime::Ref<Stage> holdStage(this);
    pointer_detail::PooledPoints points;
    geom::Point& stagePoint = *points.stagePoint;
    geom::Point& local = *points.local;
    stagePoint.setTo(x, y);
    windowToStage_(stagePoint);
    __mouseX = stagePoint.x;
    __mouseY = stagePoint.y;

    std::vector<DisplayObject*> path;
    runtime::Ref<InteractiveObject> target(hitPath_(__mouseX, __mouseY, true, path));
    const auto heldPath = pointer_detail::holdPath(path);

    const char* clickType = nullptr;
    bool buttonEvent = true;
    if (type == "mouseDown") {
        if (__focus) {
            if (__focus != target) {
                runtime::Ref<InteractiveObject> focus = __focus.lock();
                auto change =
                    runtime::make<events::FocusEvent>("mouseFocusChange", true, true, target.get(), false, 0);
                focus->dispatchEvent(*change);
                if (!change->__preventDefault) set_focus(target->__allowMouseFocus() ? target.get() : nullptr);
            }
        } else {
            set_focus(target->__allowMouseFocus() ? target.get() : nullptr);
        }
        __mouseDownLeft = target;
        if (__lastClickTarget != target) {
            __lastClickTarget = nullptr;
            __lastClickTime = 0;
        }
        MouseEvent::__buttonDown = true;
    } else if (type == "mouseUp") {
        if (__mouseDownLeft) {
            MouseEvent::__buttonDown = false;
            if (__mouseDownLeft == target) {
                clickType = "click";
            } else {
                runtime::Ref<InteractiveObject> pressed = __mouseDownLeft.lock();
                auto at = runtime::make<geom::Point>(__mouseX, __mouseY);
                auto outside = MouseEvent::__create("releaseOutside", 1, 0, __mouseX, __mouseY, *at, this);
                pressed->dispatchEvent(*outside);
            }
            __mouseDownLeft = nullptr;
        }
    } else if (type == "middleMouseDown") {
        __mouseDownMiddle = target;
    } else if (type == "middleMouseUp") {
        if (__mouseDownMiddle == target) clickType = "middleClick";
        __mouseDownMiddle = nullptr;
    } else if (type == "rightMouseDown") {
        __mouseDownRight = target;
    } else if (type == "rightMouseUp") {
        if (__mouseDownRight == target) clickType = "rightClick";
        __mouseDownRight = nullptr;
    } else {
        buttonEvent = false;
    }

    wren::ui::Window* w = window.get();
    const int32_t clickCount = buttonEvent && w ? w->clickCount : 0;
    target->__globalToLocal(stagePoint, local);
    auto event = MouseEvent::__create(type, button, clickCount, __mouseX, __mouseY, local, target.get());
    __dispatchStack(*event, path);
    renderCheck_(event->__updateAfterEventFlag);

    if (clickType) {
        auto click = MouseEvent::__create(clickType, button, 0, __mouseX, __mouseY, local, target.get());
        __dispatchStack(*click, path);
        renderCheck_(click->__updateAfterEventFlag);
        if (type == "mouseUp") {
            if (target->doubleClickEnabled) {
                const int32_t now = Lib::getTimer();
                if (now - __lastClickTime < 500 && __lastClickTarget == target) {
                    auto twice = MouseEvent::__create("doubleClick", button, 0, __mouseX, __mouseY, local, target.get());
                    __dispatchStack(*twice, path);
                    renderCheck_(twice->__updateAfterEventFlag);
                    __lastClickTime = 0;
                    __lastClickTarget = nullptr;
                } else {
                    __lastClickTarget = target;
                    __lastClickTime = now;
                }
            } else {
                __lastClickTarget = nullptr;
                __lastClickTime = 0;
            }
        }
    }

    if (ui::Mouse::__cursor == "auto" && !ui::Mouse::__hidden) {
        const char* cursor = nullptr;
        if (__mouseDownLeft) {
            cursor = __mouseDownLeft->__getCursor();
        } else {
            for (DisplayObject* item : path) {
                cursor = item->__getCursor();
                if (cursor && window) {
                    window->set_cursor(ui::_MouseCursor::MouseCursor_Impl_::toWrenCursor(std::string(cursor)));
                    break;
                }
            }
        }
        if (!cursor && window) window->set_cursor(wren::ui::MouseCursor::ARROW);
    }

    // The local point of the roll events is the previous over-target's.
    auto overLocal = [&]() -> geom::Point& {
        if (__mouseOverTarget) return __mouseOverTarget->__globalToLocal(stagePoint, local);
        local.setTo(stagePoint.x, stagePoint.y);
        return local;
    };

    if (target != __mouseOverTarget && __mouseOverTarget) {
        runtime::Ref<InteractiveObject> previous = __mouseOverTarget.lock();
        auto out = MouseEvent::__create("mouseOut", button, 0, __mouseX, __mouseY, overLocal(), previous.get());
        std::vector<runtime::Ref<DisplayObject>> heldOut;
        std::vector<DisplayObject*> outPath;
        for (const auto& item : __mouseOutStack) {
            if (runtime::Ref<DisplayObject> kept = item.lock()) {
                outPath.push_back(kept.get());
                heldOut.push_back(std::move(kept));
            }
        }
        __dispatchStack(*out, outPath);
        renderCheck_(out->__updateAfterEventFlag);
    }

    for (size_t i = 0; i < __rollOutStack.size();) {
        runtime::Ref<DisplayObject> item = __rollOutStack[i].lock();
        if (item && std::find(path.begin(), path.end(), item.get()) != path.end()) {
            ++i;
            continue;
        }
        __rollOutStack.erase(__rollOutStack.begin() + static_cast<std::ptrdiff_t>(i));
        if (!item) continue;
        auto rollOut = MouseEvent::__create("rollOut", button, 0, __mouseX, __mouseY, overLocal(), item.get());
        rollOut->bubbles = false;
        __dispatchTarget(*item, *rollOut);
        renderCheck_(rollOut->__updateAfterEventFlag);
    }

    for (DisplayObject* item : path) {
        if (pointer_detail::holds(__rollOutStack, item) || !__mouseOverTarget) continue;
        if (item->hasEventListener("rollOver")) {
            auto rollOver = MouseEvent::__create("rollOver", button, 0, __mouseX, __mouseY, overLocal(), item);
            rollOver->bubbles = false;
            __dispatchTarget(*item, *rollOver);
            renderCheck_(rollOver->__updateAfterEventFlag);
        }
        if (item->hasEventListener("rollOut") || item->hasEventListener("rollOver")) {
            __rollOutStack.emplace_back(item);
        }
    }

    if (target != __mouseOverTarget) {
        target->__globalToLocal(stagePoint, local);
        auto over = MouseEvent::__create("mouseOver", button, 0, __mouseX, __mouseY, local, target.get());
        __dispatchStack(*over, path);
        renderCheck_(over->__updateAfterEventFlag);
        __mouseOverTarget = target;
        __mouseOutStack.assign(heldPath.begin(), heldPath.end());
    }

    if (__dragObject) {
        runtime::Ref<Sprite> dragged = __dragObject;
        __drag(stagePoint);
        runtime::Ref<DisplayObject> dropTarget;
        if (__mouseOverTarget == dragged) {
            const bool mouseEnabledWas = dragged->mouseEnabled;
            const bool mouseChildrenWas = dragged->mouseChildren;
            dragged->mouseEnabled = false;
            dragged->mouseChildren = false;
            std::vector<DisplayObject*> under;
            if (__hitTest(__mouseX, __mouseY, true, &under, true, this) && !under.empty()) dropTarget = under.back();
            dragged->mouseEnabled = mouseEnabledWas;
            dragged->mouseChildren = mouseChildrenWas;
        } else if (__mouseOverTarget.get() != this) {
            dropTarget = __mouseOverTarget.lock();
        }
        dragged->dropTarget = dropTarget;
    }
}

void Stage::__onMouseWheel(double, double deltaY, wren::ui::MouseWheelMode) {
    runtime::Ref<Stage> holdStage(this);
    std::vector<DisplayObject*> path;
    runtime::Ref<InteractiveObject> target(hitPath_(__mouseX, __mouseY, true, path));
    const auto heldPath = pointer_detail::holdPath(path);
    runtime::Ref<geom::Point> point = geom::Point::__pool->get();
    point->setTo(__mouseX, __mouseY);
    target->__globalToLocal(*point, *point);
    auto event = events::MouseEvent::__create("mouseWheel", 0, 0, __mouseX, __mouseY, *point, target.get(),
                                              pointer_detail::truncToInt(deltaY));
    geom::Point::__pool->release(point);
    event->cancelable = true;
    __dispatchStack(*event, path);
    if (event->__preventDefault) {
        if (wren::ui::Window* w = window.get()) w->onMouseWheel->cancel();
    }
    renderCheck_(event->__updateAfterEventFlag);
}

void Stage::__drag(geom::Point& point) {
    Sprite* dragged = __dragObject.get();
    if (!dragged) return;
    if (dragged->parent) pointer_detail::applyInverse(dragged->parent->__getWorldTransform(), point);
    double x = point.x + __dragOffsetX;
    double y = point.y + __dragOffsetY;
    if (const geom::Rectangle* bounds = __dragBounds.get()) {
        if (x < bounds->x) {
            x = bounds->x;
        } else if (x > bounds->x + bounds->width) {
            x = bounds->x + bounds->width;
        }
        if (y < bounds->y) {
            y = bounds->y;
        } else if (y > bounds->y + bounds->height) {
            y = bounds->y + bounds->height;
        }
    }
    dragged->set_x(x);
    dragged->set_y(y);
}

void Stage::__stopDrag(Sprite*) {
    __dragBounds = nullptr;
    __dragObject = nullptr;
}

// ---- touch

void Stage::__onWrenTouchStart(const runtime::Ref<wren::ui::Touch>& touch) {
    bool primary = false;
    if (!__primaryTouch) {
        __primaryTouch = touch;
        primary = true;
    } else {
        primary = __primaryTouch == touch;
    }
    __onTouch("touchBegin", *touch, primary);
}

void Stage::__onWrenTouchMove(const runtime::Ref<wren::ui::Touch>& touch) {
    __onTouch("touchMove", *touch, __primaryTouch == touch);
}

void Stage::__onWrenTouchEnd(const runtime::Ref<wren::ui::Touch>& touch) {
    const bool primary = __primaryTouch && __primaryTouch == touch;
    if (primary) __primaryTouch = nullptr;
    __onTouch("touchEnd", *touch, primary);
}

void Stage::__onWrenTouchCancel(const runtime::Ref<wren::ui::Touch>& touch) { __onWrenTouchEnd(touch); }

void Stage::__onTouch(const std::string& type, wren::ui::Touch& touch, bool isPrimaryTouchPoint) {
    using events::TouchEvent;
    // The flow measures the touch against the window: after the window has gone there is
    // nothing to measure against, so the touch is ignored.
    wren::ui::Window* w = window.get();
    if (!w) return;
    runtime::Ref<Stage> holdStage(this);
    runtime::Ref<wren::ui::Touch> holdTouch(&touch);
    pointer_detail::PooledPoints points;
    geom::Point& stagePoint = *points.stagePoint;
    geom::Point& local = *points.local;
    const double scale = w->__scale;
    stagePoint.setTo(std::floor(touch.x * w->__width * scale + 0.5), std::floor(touch.y * w->__height * scale + 0.5));
    windowToStage_(stagePoint);
    const double x = stagePoint.x;
    const double y = stagePoint.y;

    std::vector<DisplayObject*> path;
    runtime::Ref<InteractiveObject> target(hitPath_(x, y, false, path));
    const auto heldPath = pointer_detail::holdPath(path);

    runtime::Ref<utils::_internal::TouchData> data;
    if (auto found = __touchData.find(touch.id); found != __touchData.end()) {
        data = found->second;
    } else {
        data = utils::_internal::TouchData::__pool->get();
        data->reset();
        data->touch = holdTouch;
        __touchData[touch.id] = data;
    }

    const char* tapType = nullptr;
    bool releaseData = false;
    if (type == "touchBegin") {
        data->touchDownTarget = target;
    } else if (type == "touchEnd") {
        if (data->touchDownTarget == target) tapType = "touchTap";
        data->touchDownTarget = nullptr;
        releaseData = true;
    }

    auto send = [&](const char* eventType, geom::Point& at, DisplayObject* eventTarget, bool bubbles,
                    DisplayObject* to) {
        auto event = TouchEvent::__create(eventType, nullptr, x, y, at, eventTarget);
        event->touchPointID = touch.id;
        event->isPrimaryTouchPoint = isPrimaryTouchPoint;
        event->pressure = touch.pressure;
        if (!bubbles) event->bubbles = false;
        if (to) {
            __dispatchTarget(*to, *event);
        } else {
            __dispatchStack(*event, path);
        }
        renderCheck_(event->__updateAfterEventFlag);
    };

    send(type.c_str(), target->__globalToLocal(stagePoint, local), target.get(), true, nullptr);
    if (tapType) send(tapType, target->__globalToLocal(stagePoint, local), target.get(), true, nullptr);

    runtime::Ref<DisplayObject> previous = data->touchOverTarget.lock();
    // Without a previous object (the touch's first event) a roll event takes its target's own
    // coordinates of the touch.
    auto previousLocal = [&](DisplayObject* fallback) -> geom::Point& {
        return (previous ? previous.get() : fallback)->__globalToLocal(stagePoint, local);
    };
    if (previous && previous != target) {
        send("touchOut", previousLocal(previous.get()), previous.get(), true, previous.get());
    }
    auto& rollOutStack = data->rollOutStack;
    for (size_t i = 0; i < rollOutStack.size();) {
        runtime::Ref<DisplayObject> item = rollOutStack[i].lock();
        if (item && std::find(path.begin(), path.end(), item.get()) != path.end()) {
            ++i;
            continue;
        }
        rollOutStack.erase(rollOutStack.begin() + static_cast<std::ptrdiff_t>(i));
        if (!item) continue;
        send("touchRollOut", previousLocal(item.get()), item.get(), false, item.get());
    }
    for (DisplayObject* item : path) {
        if (pointer_detail::holds(rollOutStack, item)) continue;
        if (item->hasEventListener("touchRollOver")) {
            send("touchRollOver", previousLocal(item), item, false, item);
        }
        if (item->hasEventListener("touchRollOut")) rollOutStack.emplace_back(item);
    }
    if (target != previous) {
        send("touchOver", target->__globalToLocal(stagePoint, local), target.get(), true, target.get());
        data->touchOverTarget = target;
    }

    if (releaseData) {
        __touchData.erase(touch.id);
        data->reset();
        utils::_internal::TouchData::__pool->release(data);
    }
}

}  // namespace heron::display
