// The stage's keyboard, focus, text-input and gamepad handling (the class is declared in
// Stage.h): key events go to the focus along its path with display-layer key codes, Tab moves
// the focus through the tab order, the editing shortcuts reach a focused object that is not a
// text field, committed text becomes "textInput", and gamepad callbacks reach GameInput.

#include <algorithm>

#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/KeyboardEvent.h"
#include "heron/events/MouseEvent.h"
#include "heron/events/TextEvent.h"
#include "heron/ui/GameInput.h"
#include "heron/ui/Keyboard.h"
#include "runtime/Value.h"
#include "wren/ui/Gamepad.h"
#include "wren/ui/Window.h"

namespace heron::display {

namespace {
namespace keyboard_detail {

// A gamepad's listener that reaches the stage and the gamepad only while each lives: the
// gamepad's lists, read by name, may outlive both.
template <class L, class F>
L padListener(Stage* stage, wren::ui::Gamepad* pad, F call) {
    return L::reaching(stage, [pad = runtime::Weak<wren::ui::Gamepad>(pad), call](Stage& s, auto... args) {
        if (const runtime::Ref<wren::ui::Gamepad> held = pad.lock()) call(s, held, args...);
    });
}

// Keys that produce no character carry their scan number with this bit set.
constexpr int32_t SCANCODE_BIT = 1 << 30;

int32_t convertScan(int32_t scan, int32_t keyCode) {
    if (scan >= 58 && scan <= 69) return 112 + (scan - 58);  // F1 to F12
    if (scan >= 89 && scan <= 97) return 97 + (scan - 89);   // keypad 1 to 9
    if (scan >= 104 && scan <= 106) return 124 + (scan - 104);  // F13 to F15
    switch (scan) {
        case 57: return 20;
        case 70: return 301;
        case 71: return 145;
        case 72: return 19;
        case 73: return 45;
        case 74: return 36;
        case 75: return 33;
        case 77: return 35;
        case 78: return 34;
        case 79: return 39;
        case 80: return 37;
        case 81: return 40;
        case 82: return 38;
        case 83: return 144;
        case 84: return 111;
        case 85: return 106;
        case 86: return 109;
        case 87: return 107;
        case 88:
        case 158: return 13;
        case 98: return 96;
        case 99:
        case 220: return 110;
        case 101: return 302;
        case 224:
        case 228: return 17;
        case 225:
        case 229: return 16;
        case 226:
        case 230: return 18;
        case 227:
        case 231: return 15;
        default: return keyCode;
    }
}

int32_t convertCharacter(int32_t keyCode) {
    if (keyCode >= 97 && keyCode <= 122) return keyCode - 32;
    switch (keyCode) {
        case 33: return 49;
        case 34:
        case 39: return 222;
        case 35: return 51;
        case 36: return 52;
        case 37: return 53;
        case 38: return 55;
        case 40: return 57;
        case 41: return 48;
        case 42: return 56;
        case 44: return 188;
        case 45: return 189;
        case 46: return 190;
        case 47: return 191;
        case 58:
        case 59: return 186;
        case 61: return 187;
        case 62: return 190;
        case 63: return 191;
        case 64: return 50;
        case 91: return 219;
        case 92: return 220;
        case 93: return 221;
        case 94: return 54;
        case 95: return 189;
        case 96: return 192;
        case 127: return 46;
        default: return keyCode;
    }
}

int32_t indexIn(const std::vector<InteractiveObject*>& list, const DisplayObject* object) {
    if (!object) return -1;
    const auto found = std::find(list.begin(), list.end(), object);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

// n taken into 0..length-1; an index far below zero still lands inside.
int32_t wrapIndex(int32_t n, int32_t length) {
    if (n < 0) n += length;
    n %= length;
    return n < 0 ? n + length : n;
}

}  // namespace keyboard_detail
}  // namespace

int32_t Stage::convertKeyCode_(int32_t keyCode) {
    using namespace keyboard_detail;
    if (keyCode & SCANCODE_BIT) return convertScan(keyCode & ~SCANCODE_BIT, keyCode);
    return convertCharacter(keyCode);
}

int32_t Stage::getKeyLocation_(int32_t keyCode) {
    using keyboard_detail::SCANCODE_BIT;
    if (!(keyCode & SCANCODE_BIT)) return 0;
    const int32_t scan = keyCode & ~SCANCODE_BIT;
    if ((scan >= 84 && scan <= 99) || scan == 220) return 3;
    if (scan >= 224 && scan <= 227) return 1;
    if (scan >= 228 && scan <= 231) return 2;
    return 0;
}

void Stage::__onWrenKeyDown(wren::ui::Window* from, int32_t keyCode, int32_t modifier) {
    if (!ownWindow_(from)) return;
    runtime::Ref<wren::ui::Window> hold(from);
    __onKey("keyDown", keyCode, modifier);
}

void Stage::__onWrenKeyUp(wren::ui::Window* from, int32_t keyCode, int32_t modifier) {
    if (!ownWindow_(from)) return;
    runtime::Ref<wren::ui::Window> hold(from);
    __onKey("keyUp", keyCode, modifier);
}

void Stage::__onKey(const std::string& type, int32_t keyCode, int32_t modifier) {
    using events::MouseEvent;
    runtime::Ref<Stage> holdStage(this);
    __dispatchPendingMouseEvent();
    const bool shift = (modifier & 0x3) != 0;
    const bool ctrl = (modifier & 0xC0) != 0;
    const bool alt = (modifier & 0x300) != 0;
    const bool meta = (modifier & 0xC00) != 0;
    MouseEvent::__altKey = alt;
    MouseEvent::__commandKey = meta;
    MouseEvent::__controlKey = ctrl && !meta;
    MouseEvent::__ctrlKey = ctrl;
    MouseEvent::__shiftKey = shift;

    runtime::Ref<InteractiveObject> focus = __focus.lock();
    std::vector<DisplayObject*> path;
    if (focus) {
        focus->__getInteractive(&path);
    } else {
        __getInteractive(&path);
    }
    std::reverse(path.begin(), path.end());
    if (path.empty()) return;
    const std::vector<runtime::Ref<DisplayObject>> heldPath(path.begin(), path.end());

    const int32_t location = getKeyLocation_(keyCode);
    const int32_t code = convertKeyCode_(keyCode);
    const int32_t charCode = ui::Keyboard::__getCharCode(code, shift);

    if (type == "keyUp" && (code == 32 || code == 13)) {
        auto* sprite = dynamic_cast<Sprite*>(focus.get());
        if (sprite && sprite->get_buttonMode() && sprite->focusRect == runtime::Value(true)) {
            runtime::Ref<geom::Point> at = geom::Point::__pool->get();
            runtime::Ref<geom::Point> local = geom::Point::__pool->get();
            at->setTo(__mouseX, __mouseY);
            sprite->__globalToLocal(*at, *local);
            auto click = MouseEvent::__create("click", 0, 0, __mouseX, __mouseY, *local, sprite);
            geom::Point::__pool->release(local);
            geom::Point::__pool->release(at);
            __dispatchStack(*click, path);
            renderCheck_(click->__updateAfterEventFlag);
        }
    }

    const bool shortcutHeld = ctrl || (__macKeyboard && meta);
    auto event = runtime::make<events::KeyboardEvent>(type, true, true, charCode, code, location, shortcutHeld, alt,
                                                      shift, ctrl, meta);
    __dispatchStack(*event, path);

    if (event->__preventDefault) {
        if (wren::ui::Window* w = window.get()) {
            if (type == "keyDown") {
                w->onKeyDown->cancel();
            } else {
                w->onKeyUp->cancel();
            }
        }
    } else if (type == "keyDown" && code == 9) {
        tabTraversal_(path, shift);
    } else if (type == "keyDown" && focus && focus->__drawableType != DrawableType::TEXT_FIELD) {
        if (shortcutHeld && !alt && !shift) {
            const char* shortcut = code == 65   ? "selectAll"
                                   : code == 67 ? "copy"
                                   : code == 86 ? "paste"
                                   : code == 88 ? "cut"
                                                : nullptr;
            if (shortcut) {
                auto edit = runtime::make<events::Event>(shortcut, true, true);
                focus->dispatchEvent(*edit);
            }
        }
    }
    renderCheck_(event->__updateAfterEventFlag);
}

void Stage::tabTraversal_(std::vector<DisplayObject*>& focusPath, bool shift) {
    using keyboard_detail::indexIn;
    using keyboard_detail::wrapIndex;
    std::vector<InteractiveObject*> order;
    __tabTest(order);
    const std::vector<runtime::Ref<InteractiveObject>> heldOrder(order.begin(), order.end());
    int32_t step = shift ? -1 : 1;
    int32_t nextIndex = -1;
    InteractiveObject* next = nullptr;
    bool consume = false;
    InteractiveObject* focus = __focus.get();

    if (order.size() > 1) {
        std::stable_sort(order.begin(), order.end(),
                         [](InteractiveObject* a, InteractiveObject* b) { return a->get_tabIndex() < b->get_tabIndex(); });
        if (order.back()->get_tabIndex() != -1) {
            const auto first = std::find_if(order.begin(), order.end(),
                                            [](InteractiveObject* o) { return o->get_tabIndex() > -1; });
            order.erase(order.begin(), first);
        }
        if (focus) {
            DisplayObject* current = focus;
            int32_t index = indexIn(order, current);
            // Ends: each pass steps one parent up, and no parent chain leads back to where it began.
            while (index == -1 && current) {
                DisplayObjectContainer* parent = current->parent;
                if (parent && parent->get_tabChildren()) {
                    const int32_t ci = parent->getChildIndex(current);
                    if (ci == -1) {
                        current = parent;
                        continue;
                    }
                    for (int32_t i = ci + step; shift ? i >= 0 : i < parent->get_numChildren(); i += step) {
                        if (auto* sibling = dynamic_cast<InteractiveObject*>(parent->getChildAt(i))) {
                            index = indexIn(order, sibling);
                            if (index != -1) {
                                step = 0;
                                break;
                            }
                        }
                    }
                } else if (shift) {
                    index = indexIn(order, parent);
                    if (index != -1) step = 0;
                }
                current = parent;
            }
            nextIndex = index < 0 ? 0 : index + step;
        } else {
            nextIndex = __currentTabOrderIndex;
        }
        consume = nextIndex >= 0 && nextIndex < static_cast<int32_t>(order.size());
    } else if (order.size() == 1) {
        next = order[0] == focus ? nullptr : order[0];
    }

    const auto length = static_cast<int32_t>(order.size());
    if (length == 1 || (length == 0 && focus)) {
        nextIndex = 0;
    } else if (length > 1) {
        nextIndex = wrapIndex(nextIndex, length);
        next = order[static_cast<size_t>(nextIndex)];
        if (next == focus) {
            nextIndex = wrapIndex(nextIndex + step, length);
            next = order[static_cast<size_t>(nextIndex)];
        }
    }

    wren::ui::Window* w = window.get();
    if (focus) {
        auto change = runtime::make<events::FocusEvent>("keyFocusChange", true, true, next, shift, 0);
        __dispatchStack(*change, focusPath);
        if (change->__preventDefault) {
            if (w) w->onKeyDown->cancel();
            return;
        }
    }
    __currentTabOrderIndex = nextIndex;
    if (next) set_focus(next);
    if (consume && w) w->onKeyDown->cancel();
}

void Stage::__onWrenTextInput(wren::ui::Window* from, const std::string& text) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    runtime::Ref<wren::ui::Window> hold(w);
    runtime::Ref<Stage> holdStage(this);
    std::vector<DisplayObject*> path;
    if (__focus) {
        __focus->__getInteractive(&path);
    } else {
        __getInteractive(&path);
    }
    const std::vector<runtime::Ref<DisplayObject>> heldPath(path.begin(), path.end());
    auto event = runtime::make<events::TextEvent>("textInput", true, true, text);
    if (!path.empty()) {
        std::reverse(path.begin(), path.end());
        __dispatchStack(*event, path);
    } else {
        __dispatchEvent(*event);
    }
    if (event->__preventDefault) w->onTextInput->cancel();
}

// ---- gamepads

template <class F>
void Stage::guardedCall_(F&& call) {
    if (!guarded_()) {
        call();
        return;
    }
    try {
        call();
    } catch (...) {
        __handleError(std::current_exception());
    }
}

void Stage::__onWrenGamepadConnect(const runtime::Ref<wren::ui::Gamepad>& gamepad) {
    guardedCall_([&] { ui::GameInput::__onGamepadConnect(gamepad); });
    if (!gamepad) return;
    using keyboard_detail::padListener;
    using Pad = runtime::Ref<wren::ui::Gamepad>;
    wren::ui::Gamepad* pad = gamepad.get();
    pad->onAxisMove->add(padListener<wren::app::_Event_wren_ui_GamepadAxis_Float_Void::Listener>(
        this, pad, [](Stage& s, const Pad& p, int32_t axis, double value) { s.__onWrenGamepadAxisMove(p, axis, value); }));
    pad->onButtonDown->add(padListener<wren::app::_Event_wren_ui_GamepadButton_Void::Listener>(
        this, pad, [](Stage& s, const Pad& p, int32_t button) { s.__onWrenGamepadButtonDown(p, button); }));
    pad->onButtonUp->add(padListener<wren::app::_Event_wren_ui_GamepadButton_Void::Listener>(
        this, pad, [](Stage& s, const Pad& p, int32_t button) { s.__onWrenGamepadButtonUp(p, button); }));
    pad->onDisconnect->add(padListener<wren::app::_Event_Void_Void::Listener>(
        this, pad, [](Stage& s, const Pad& p) { s.__onWrenGamepadDisconnect(p); }));
}

void Stage::__onWrenGamepadAxisMove(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t axis, double value) {
    guardedCall_([&] { ui::GameInput::__onGamepadAxisMove(gamepad, axis, value); });
}

void Stage::__onWrenGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button) {
    guardedCall_([&] { ui::GameInput::__onGamepadButtonDown(gamepad, button); });
}

void Stage::__onWrenGamepadButtonUp(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button) {
    guardedCall_([&] { ui::GameInput::__onGamepadButtonUp(gamepad, button); });
}

void Stage::__onWrenGamepadDisconnect(const runtime::Ref<wren::ui::Gamepad>& gamepad) {
    guardedCall_([&] { ui::GameInput::__onGamepadDisconnect(gamepad); });
}

}  // namespace heron::display
