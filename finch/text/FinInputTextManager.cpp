#include "finch/text/FinInputTextManager.h"

#include <algorithm>

#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/events/TextEvent.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/ui/Window.h"

namespace finch::text {

using runtime::Ref;

namespace {

heron::display::Stage* inputTextStage() {
    heron::display::MovieClip* root = heron::Lib::get_current();
    return root ? root->stage : nullptr;
}

}  // namespace

FinInputTextManager::FinInputTextManager() {
    _mac = false;
    onTypingAction = runtime::make<util::_FinSignal::FinSignal1>();
    // Bound without ownership: the window and the stage must not keep the manager alive; both
    // destroy and the destructor take the listeners off again.
    keyDownListener_ = runtime::Function<void(int32_t, int32_t)>::bind(this, &FinInputTextManager::onKeyDown);
    textInputListener_ = heron::events::EventListener::bind(this, &FinInputTextManager::onTextInput);
}

FinInputTextManager::~FinInputTextManager() { removeEvents(); }

runtime::Object* FinInputTextManager::objectOf_(IFinInputText* text) { return dynamic_cast<runtime::Object*>(text); }

IFinInputText* FinInputTextManager::get_focus() const { return dynamic_cast<IFinInputText*>(focus.get()); }

wren::ui::Window* FinInputTextManager::window_() const {
    heron::display::Stage* stage = inputTextStage();
    return stage ? stage->window.get() : nullptr;
}

bool FinInputTextManager::listening_() const {
    wren::ui::Window* window = window_();
    return window && window->onKeyDown && window->onKeyDown->has(keyDownListener_);
}

void FinInputTextManager::registerInputText(IFinInputText* text) {
    runtime::Object* object = objectOf_(text);
    if (!object) return;
    const auto listed = std::find_if(_registeredInputTexts.begin(), _registeredInputTexts.end(),
                                     [&](const Ref<runtime::Object>& o) { return o.get() == object; });
    if (listed == _registeredInputTexts.end()) _registeredInputTexts.emplace_back(object);
    if (!listening_()) addEvents();
}

void FinInputTextManager::unregisterInputText(IFinInputText* text) {
    runtime::Object* object = objectOf_(text);
    const auto listed = std::find_if(_registeredInputTexts.begin(), _registeredInputTexts.end(),
                                     [&](const Ref<runtime::Object>& o) { return o.get() == object; });
    if (listed == _registeredInputTexts.end()) return;
    // The list may hold the text's last reference.
    const Ref<runtime::Object> keep = *listed;
    _registeredInputTexts.erase(listed);
    if (_registeredInputTexts.empty() && listening_()) removeEvents();
}

void FinInputTextManager::setFocus(IFinInputText* text) {
    runtime::Object* object = objectOf_(text);
    if (object == focus.get()) return;
    const Ref<FinInputTextManager> self(this);
    if (IFinInputText* old = get_focus()) {
        const Ref<runtime::Object> keep = focus;
        old->endFocus();
    }
    focus = object;
    if (IFinInputText* now = get_focus()) now->startFocus();
    switchTextInput_(focus != nullptr);
}

void FinInputTextManager::switchTextInput_(bool on) {
    heron::display::Stage* stage = inputTextStage();
    wren::ui::Window* window = stage ? stage->window.get() : nullptr;
    if (window && window->__backend) window->__backend->setTextInputEnabled(on);
}

void FinInputTextManager::dispatchTypingAction(const TypingAction& action) {
    // Nothing to type into: both callers ask only with a focus, anything else does nothing.
    const Ref<runtime::Object> keep = focus;
    IFinInputText* text = get_focus();
    if (!text) return;
    text->dispatchTypingAction(action);
    if (const Ref<util::_FinSignal::FinSignal1> signal = onTypingAction) signal->dispatch1(runtime::Value(action));
}

bool FinInputTextManager::get_isTyping() const {
    IFinInputText* text = get_focus();
    return text && text->get_editable();
}

void FinInputTextManager::addEvents() {
    heron::display::Stage* stage = inputTextStage();
    wren::ui::Window* window = stage ? stage->window.get() : nullptr;
    if (!stage || !window || !window->onKeyDown) return;
    stage_ = stage;
    window__ = window;
    stage->addEventListener("textInput", textInputListener_);
    window->onKeyDown->add(keyDownListener_, false, 1000);
}

void FinInputTextManager::removeEvents() {
    if (const Ref<heron::display::Stage> stage = stage_.lock()) stage->removeEventListener("textInput", textInputListener_);
    if (const Ref<wren::ui::Window> window = window__.lock()) {
        if (window->onKeyDown) window->onKeyDown->remove(keyDownListener_);
    }
    stage_ = nullptr;
    window__ = nullptr;
}

void FinInputTextManager::onKeyDown(int32_t keyCode, int32_t modifier) {
    if (!get_focus()) return;
    const bool shortcut = (modifier & (_mac ? MOD_META : MOD_CTRL)) != 0;
    const bool alt = (modifier & MOD_ALT) != 0;
    const bool shift = (modifier & MOD_SHIFT) != 0;
    using C = TypingCommandIndex;
    using M = MoveCursorActionIndex;
    const auto command = [&](C c) { dispatchTypingAction(typingActionCOMMAND(typingCommand(c))); };
    const auto move = [&](M m) { dispatchTypingAction(typingActionMOVE_CURSOR(moveCursorAction(m), shift)); };
    switch (keyCode) {
        case KEY_BACKSPACE: command(C::DELETE_LEFT); break;
        case KEY_RETURN:
        case KEY_NUMPAD_ENTER: command(C::NEW_LINE); break;
        case KEY_A:
            if (shortcut) command(C::SELECT_ALL);
            break;
        case KEY_C:
            if (shortcut) command(C::COPY);
            break;
        case KEY_V:
            if (shortcut) command(C::PASTE);
            break;
        case KEY_X:
            if (shortcut) command(C::CUT);
            break;
        case KEY_DELETE: command(C::DELETE_RIGHT); break;
        case KEY_HOME: move(shortcut && !_mac ? M::TOP : M::LINE_LEFT); break;
        case KEY_END: move(shortcut && !_mac ? M::BOTTOM : M::LINE_RIGHT); break;
        case KEY_RIGHT: move(shortcut ? M::LINE_RIGHT : alt ? M::WORD_RIGHT : M::RIGHT); break;
        case KEY_LEFT: move(shortcut ? M::LINE_LEFT : alt ? M::WORD_LEFT : M::LEFT); break;
        case KEY_DOWN: move(shortcut && _mac ? M::BOTTOM : M::DOWN); break;
        case KEY_UP: move(shortcut && _mac ? M::TOP : M::UP); break;
        default: break;
    }
}

void FinInputTextManager::onTextInput(heron::events::Event& event) {
    auto* textEvent = dynamic_cast<heron::events::TextEvent*>(&event);
    if (!textEvent) return;
    // Enter arrives as a key press as well; its character alone is not text.
    if (textEvent->text.size() == 1 && textEvent->text[0] == '\r') return;
    if (get_focus()) dispatchTypingAction(typingActionADD_TEXT(textEvent->text));
}

void FinInputTextManager::destroy() {
    FinBasic::destroy();
    focus = nullptr;
    _registeredInputTexts.clear();
    removeEvents();
}

}  // namespace finch::text

RUNTIME_REGISTER_CLASS(finch::text::FinInputTextManager, "finch.text.FinInputTextManager", finch::FinBasic) {
    using finch::text::FinInputTextManager;
    using runtime::Args;
    using runtime::Value;
    c.field("focus", &FinInputTextManager::focus);
    c.field("onTypingAction", &FinInputTextManager::onTypingAction);
    c.field("_registeredInputTexts", &FinInputTextManager::_registeredInputTexts);
    c.field("_mac", &FinInputTextManager::_mac);
    c.property("isTyping", &FinInputTextManager::get_isTyping, nullptr);
    c.method("setFocus", 1, [](FinInputTextManager& m, Args a) {
        m.setFocus(a.empty() ? nullptr : dynamic_cast<finch::text::IFinInputText*>(a[0].asObject().get()));
        return Value();
    });
    c.method("registerInputText", 1, [](FinInputTextManager& m, Args a) {
        m.registerInputText(a.empty() ? nullptr : dynamic_cast<finch::text::IFinInputText*>(a[0].asObject().get()));
        return Value();
    });
    c.method("unregisterInputText", 1, [](FinInputTextManager& m, Args a) {
        m.unregisterInputText(a.empty() ? nullptr : dynamic_cast<finch::text::IFinInputText*>(a[0].asObject().get()));
        return Value();
    });
    c.method("dispatchTypingAction", &FinInputTextManager::dispatchTypingAction,
             runtime::mayBeNull<0>);  // null is ignored
    c.method("addEvents", &FinInputTextManager::addEvents).method("removeEvents", &FinInputTextManager::removeEvents);
}
