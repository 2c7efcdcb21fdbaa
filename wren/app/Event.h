// The application layer's typed listener list. Owners publish one per notification as a public
// field named after the event (`onUpdate`, `onKeyDown`) and dispatch it with the event's
// arguments; anyone adds and removes listeners. Listeners run in descending priority, equal
// priorities in the order they were added; a one-shot registration goes after its call; a
// listener may `cancel` the dispatch, and the owner reads `canceled` afterwards to skip its own
// default action.
//
// Listeners may add and remove registrations while a dispatch runs. The dispatch works on the
// live list without copying it: each running dispatch keeps a cursor that add and remove move
// along, so a listener that removes itself (or any earlier registration) does not make the next
// one be skipped, and a new registration ahead of the running one does not make it run twice.
// A one-shot registration removes only itself, not other registrations of the same listener.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::graphics {
class RenderContext;
}
namespace wren::ui {
class Gamepad;
class Joystick;
class Touch;
class Window;
enum class MouseWheelMode : int32_t;
}  // namespace wren::ui

namespace wren::app {

template <class... Args>
class Event : public runtime::Object {
public:
    using Listener = runtime::Function<void(Args...)>;

    Event() = default;
    // A list is one identity that listeners subscribe to: it is shared by reference, never copied.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a registration ahead of the first one of strictly lower priority. The same listener
    // may be added any number of times; each registration is its own.
    void add(Listener listener, bool once = false, int32_t priority = 0) {
        size_t at = __priorities.size();
        for (size_t i = 0; i < __priorities.size(); ++i) {
            if (__priorities[i] < priority) {
                at = i;
                break;
            }
        }
        runtime::Ref<Registration> registration;
        if (retired_ && retired_->heldOnlyOnce()) {
            registration = std::move(retired_);
            registration->listener = std::move(listener);
        } else {
            registration = runtime::make<Registration>(std::move(listener));
        }
        insertAt(__listeners, at, std::move(registration));
        insertAt(__priorities, at, priority);
        insertAt(__repeat, at, !once);
        for (Cursor* c = cursors_; c; c = c->outer) {
            // A registration placed in the running one's position (or earlier) pushes it back;
            // once the running one is gone, the position holds the next one still to call.
            if (at < c->index || (at == c->index && !c->currentGone)) ++c->index;
        }
    }

    // Takes out every registration equal to the listener.
    void remove(const Listener& listener) {
        for (size_t i = __listeners.size(); i-- > 0;) {
            if (__listeners[i]->listener == listener) eraseAt(i);
        }
    }

    [[nodiscard]] bool has(const Listener& listener) const {
        for (const auto& r : __listeners) {
            if (r->listener == listener) return true;
        }
        return false;
    }

    // The class registered for this signature (the first name it was registered under).
    [[nodiscard]] const runtime::ClassInfo* getClass() const override { return classInfo_; }
    // Registers this signature's list under `dottedName`: created by name as an empty list, with
    // its operations and fields reachable by name (dispatch converts its arguments to the
    // signature's types).
    static const runtime::ClassInfo& registerClass(const char* dottedName);

    // Ends the running dispatch after the calling listener returns.
    void cancel() { canceled = true; }

    // Calls every registered listener with the arguments, in order, until one cancels.
    // An exception from a listener leaves at once and keeps that listener's registration.
    void dispatch(Args... args) {
        canceled = false;
        if (__listeners.empty()) return;
        // Held to the end of the pass: a listener may let go of the list's last owner.
        const runtime::Ref<Event> hold(this);
        Cursor cursor{0, false, cursors_};
        cursors_ = &cursor;
        struct Pop {
            Event* event;
            Cursor* cursor;
            ~Pop() { event->cursors_ = cursor->outer; }
        } pop{this, &cursor};

        while (cursor.index < __listeners.size()) {
            cursor.currentGone = false;
            // Held for the call: the listener may remove its own registration while it runs.
            const runtime::Ref<Registration> running = __listeners[cursor.index];
            running->listener(args...);
            // A registration taken out during its own call lets go of its listener once no
            // other dispatch is calling it either.
            if (running == retired_ && running->refCount() == 2) running->listener = nullptr;
            if (!cursor.currentGone) {
                if (repeats(cursor.index)) {
                    ++cursor.index;
                } else {
                    eraseAt(cursor.index);
                }
            }
            if (canceled) return;
        }
    }

    bool canceled = false;
    std::vector<bool> __repeat;
    std::vector<int32_t> __priorities;

    // One registration's listener; its identity is the registration's.
    struct Registration : runtime::Object {
        explicit Registration(Listener l) : listener(std::move(l)) {}
        Listener listener;
    };
    std::vector<runtime::Ref<Registration>> __listeners;

private:
    // The position of a running dispatch. `currentGone` means the registration being called was
    // removed, so `index` already names the next one to call.
    struct Cursor {
        size_t index;
        bool currentGone;
        Cursor* outer;
    };

    // The three arrays are parallel as the list keeps them, but each can be replaced by name on
    // its own: every position is taken as far as each array reaches, and a flag past the end of
    // `__repeat` reads as one-shot.
    template <class V, class T>
    static void insertAt(V& items, size_t at, T&& item) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), std::forward<T>(item));
    }
    template <class V>
    static void eraseFrom(V& items, size_t at) {
        if (at < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    }
    [[nodiscard]] bool repeats(size_t at) const { return at < __repeat.size() && __repeat[at]; }

    void eraseAt(size_t at) {
        if (at >= __listeners.size()) {
            eraseFrom(__priorities, at);
            eraseFrom(__repeat, at);
            return;
        }
        runtime::Ref<Registration> gone = std::move(__listeners[at]);
        __listeners.erase(__listeners.begin() + static_cast<std::ptrdiff_t>(at));
        eraseFrom(__priorities, at);
        eraseFrom(__repeat, at);
        for (Cursor* c = cursors_; c; c = c->outer) {
            if (at < c->index) {
                --c->index;
            } else if (at == c->index) {
                c->currentGone = true;
            }
        }
        // Kept for the next registration, so that a listener taken out and added again (a
        // playback's completion on a reused audio source) makes no new record. One that no
        // dispatch is calling lets go of its listener at once: what it captured is not kept.
        if (gone->heldOnlyOnce()) gone->listener = nullptr;
        std::swap(retired_, gone);
    }

    // Innermost running dispatch first; nested dispatches of the same list stack up here.
    Cursor* cursors_ = nullptr;
    // The last registration taken out, reused by the next `add` once nothing else holds it.
    runtime::Ref<Registration> retired_;

    // A listener against a function value given by name: a typed wrapper of a function value is
    // compared by the value it carries.
    static bool sameListener(const Listener& listener, const runtime::Value& given) {
        const runtime::DynamicFunction* dynamic = given.asFunction();
        if (!dynamic) return given.isNull() && listener.isNull();
        using Wrapped = runtime::class_detail::DynamicAsTyped<void, Args...>;
        if (const Wrapped* wrapped = listener.template target<Wrapped>()) return wrapped->fn == *dynamic;
        return listener == runtime::fromValue<Listener>(given);
    }

    static inline const runtime::ClassInfo* classInfo_ = nullptr;
    // Every name this signature is registered under; plain pointers, so they outlive the registry.
    static inline const runtime::ClassInfo* registered_[8] = {};
};

template <class... Args>
const runtime::ClassInfo& Event<Args...>::registerClass(const char* dottedName) {
    using E = Event<Args...>;
    const runtime::ClassInfo& info = runtime::describeClass<E>(dottedName, nullptr, [](runtime::ClassBuilder<E>& c) {
        c.field("canceled", &E::canceled);
        c.field(
            "__repeat",
            [](E& e) {
                std::vector<runtime::Value> items;
                for (bool r : e.__repeat) items.emplace_back(r);
                return runtime::Value::array(std::move(items));
            },
            [](E& e, const runtime::Value& v) {
                const std::vector<bool> flags = runtime::fromValue<std::vector<bool>>(v);
                e.__repeat.assign(flags.begin(), flags.end());
            });
        c.field("__priorities", &E::__priorities);
        // Each listener written by name becomes a registration of its own; a running dispatch
        // holds the one it is calling, so replacing the array under it frees nothing in use.
        c.field(
            "__listeners",
            [](E& e) {
                std::vector<runtime::Value> items;
                for (const auto& r : e.__listeners) items.push_back(runtime::toValue(r->listener));
                return runtime::Value::array(std::move(items));
            },
            [](E& e, const runtime::Value& v) {
                std::vector<runtime::Ref<Registration>> registrations;
                if (const runtime::Array* items = v.asArray()) {
                    for (const runtime::Value& item : items->items) {
                        registrations.push_back(runtime::make<Registration>(runtime::fromValue<Listener>(item)));
                    }
                }
                e.__listeners = std::move(registrations);
            });
        c.method("add", 3, [](E& e, runtime::Args a) {
            e.add(runtime::arg<Listener>(a, 0), runtime::argOr(a, 1, false), runtime::argOr<int32_t>(a, 2, 0));
            return runtime::Value();
        });
        c.method("remove", 1, [](E& e, runtime::Args a) {
            const runtime::Value given = a.empty() ? runtime::Value() : a[0];
            for (size_t i = e.__listeners.size(); i-- > 0;) {
                if (sameListener(e.__listeners[i]->listener, given)) e.eraseAt(i);
            }
            return runtime::Value();
        });
        c.method("has", 1, [](E& e, runtime::Args a) {
            const runtime::Value given = a.empty() ? runtime::Value() : a[0];
            for (const auto& r : e.__listeners) {
                if (sameListener(r->listener, given)) return runtime::Value(true);
            }
            return runtime::Value(false);
        });
        c.method("cancel", 0, [](E& e, runtime::Args) {
            e.cancel();
            return runtime::Value();
        });
        c.method("dispatch", static_cast<int32_t>(sizeof...(Args)), [](E& e, runtime::Args a) {
            [&]<size_t... I>(std::index_sequence<I...>) {
                e.dispatch(runtime::arg<std::decay_t<Args>>(a, I)...);
            }(std::index_sequence_for<Args...>{});
            return runtime::Value();
        });
    });
    runtime::ClassInfo::registerClass(info);
    if (!classInfo_) classInfo_ = &info;
    for (auto& slot : registered_) {
        if (!slot) {
            slot = &info;
            break;
        }
    }
    return info;
}

// The listener signatures the system uses, under the names it knows them by. Integer-valued key,
// button, axis and hat types reach listeners as their integers.
using _Event_Void_Void = Event<>;
using _Event_Int_Void = Event<int32_t>;
using _Event_String_Void = Event<const std::string&>;
using _Event_Dynamic_Void = Event<const runtime::Value&>;
using _Event_wren_system_State_Void = Event<const runtime::Value&>;
using _Event_wren_graphics_RenderContext_Void = Event<const runtime::Ref<wren::graphics::RenderContext>&>;
using _Event_wren_ui_Window_Void = Event<const runtime::Ref<wren::ui::Window>&>;
using _Event_wren_ui_Gamepad_Void = Event<const runtime::Ref<wren::ui::Gamepad>&>;
using _Event_wren_ui_Joystick_Void = Event<const runtime::Ref<wren::ui::Joystick>&>;
using _Event_wren_ui_Touch_Void = Event<const runtime::Ref<wren::ui::Touch>&>;
using _Event_wren_ui_GamepadButton_Void = Event<int32_t>;
using _Event_Int_Int_Void = Event<int32_t, int32_t>;
using _Event_Int_Float_Void = Event<int32_t, double>;
using _Event_Float_Float_Void = Event<double, double>;
using _Event_wren_ui_GamepadAxis_Float_Void = Event<int32_t, double>;
using _Event_Int_wren_ui_JoystickHatPosition_Void = Event<int32_t, int32_t>;
using _Event_wren_ui_KeyCode_wren_ui_KeyModifier_Void = Event<int32_t, int32_t>;
using _Event_String_Int_Int_Void = Event<const std::string&, int32_t, int32_t>;
using _Event_Float_Float_Int_Void = Event<double, double, int32_t>;
using _Event_Float_Float_wren_ui_MouseButton_Void = Event<double, double, int32_t>;
using _Event_Float_Float_wren_ui_MouseWheelMode_Void = Event<double, double, wren::ui::MouseWheelMode>;

}  // namespace wren::app
