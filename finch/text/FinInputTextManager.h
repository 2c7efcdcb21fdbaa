// Turns the window's key presses and the stage's typed text into typing actions for the one
// input text that has the keyboard focus, and owns that focus: giving it to a text switches the
// window's text input on, taking it away switches it off. It listens only while at least one
// input text is registered, so a program without input texts carries an idle manager. One
// exists per game, made by the plugin front end and kept as FinInputText::globalManager.
#pragma once

#include <cstdint>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/text/IFinInputText.h"
#include "finch/text/TypingAction.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "heron/events/EventDispatcher.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace heron::display {
class Stage;
}
namespace wren::ui {
class Window;
}

namespace finch::text {

class FinInputTextManager : public FinBasic {
    RUNTIME_CLASS(FinInputTextManager);

    // Key codes of the window (lower-case characters; 2^30 + n for keys without one).
    static constexpr int32_t KEY_BACKSPACE = 8;
    static constexpr int32_t KEY_RETURN = 13;
    static constexpr int32_t KEY_A = 97;
    static constexpr int32_t KEY_C = 99;
    static constexpr int32_t KEY_V = 118;
    static constexpr int32_t KEY_X = 120;
    static constexpr int32_t KEY_DELETE = 127;
    static constexpr int32_t KEY_HOME = 0x4000004A;
    static constexpr int32_t KEY_END = 0x4000004D;
    static constexpr int32_t KEY_RIGHT = 0x4000004F;
    static constexpr int32_t KEY_LEFT = 0x40000050;
    static constexpr int32_t KEY_DOWN = 0x40000051;
    static constexpr int32_t KEY_UP = 0x40000052;
    static constexpr int32_t KEY_NUMPAD_ENTER = 0x40000058;
    // Modifier bits, left or right key.
    static constexpr int32_t MOD_SHIFT = 0x1 | 0x2;
    static constexpr int32_t MOD_CTRL = 0x40 | 0x80;
    static constexpr int32_t MOD_ALT = 0x100 | 0x200;
    static constexpr int32_t MOD_META = 0x400 | 0x800;

    FinInputTextManager();
    ~FinInputTextManager() override;

    // The first registration starts listening; registering twice keeps one entry.
    void registerInputText(IFinInputText* text);
    // The last unregistration stops listening.
    void unregisterInputText(IFinInputText* text);
    // Ends the old focus, starts the new one, and switches the window's text input to match.
    void setFocus(IFinInputText* text);
    void dispatchTypingAction(const TypingAction& action);
    [[nodiscard]] bool get_isTyping() const;
    [[nodiscard]] IFinInputText* get_focus() const;

    void addEvents();
    void removeEvents();
    void onKeyDown(int32_t keyCode, int32_t modifier);
    void onTextInput(heron::events::Event& event);
    void destroy() override;

    // The focus as an object; writing it by name stores it without running setFocus.
    runtime::Ref<runtime::Object> focus;
    runtime::Ref<util::_FinSignal::FinSignal1> onTypingAction;
    std::vector<runtime::Ref<runtime::Object>> _registeredInputTexts;
    bool _mac = false;

private:
    [[nodiscard]] static runtime::Object* objectOf_(IFinInputText* text);
    [[nodiscard]] wren::ui::Window* window_() const;
    [[nodiscard]] bool listening_() const;
    static void switchTextInput_(bool on);

    runtime::Function<void(int32_t, int32_t)> keyDownListener_;
    heron::events::EventListener textInputListener_;
    // Where the listeners went, so that they come off the same lists.
    runtime::Weak<wren::ui::Window> window__;
    runtime::Weak<heron::display::Stage> stage_;
};

}  // namespace finch::text
