// Focus, text input and keyboard: connecting an input field to its window's typed text and keys
// while it has focus, the blinking caret, and every key that moves the caret, edits or uses the
// clipboard.
#include "heron/display/Stage.h"
#include "heron/events/TextEvent.h"
#include "heron/text/TextField.h"
#include "runtime/Utf.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/math/Rectangle.h"
#include "wren/system/Clipboard.h"
#include "wren/ui/_KeyModifier/KeyModifier_Impl_.h"

namespace heron::text {

using runtime::Ref;
using wren::ui::_KeyModifier::KeyModifier_Impl_;

namespace {
namespace text_field_input_detail {

constexpr int32_t kCaretBlinkMilliseconds = 600;
constexpr int32_t kNoCharacter = 1 << 30;

enum Key : int32_t {
    BACKSPACE = 0x08,
    ENTER = 0x0D,
    LETTER_A = 0x61,
    LETTER_C = 0x63,
    LETTER_V = 0x76,
    LETTER_X = 0x78,
    DELETE = 0x7F,
    HOME = kNoCharacter + 0x4A,
    END = kNoCharacter + 0x4D,
    RIGHT = kNoCharacter + 0x4F,
    LEFT = kNoCharacter + 0x50,
    DOWN = kNoCharacter + 0x51,
    UP = kNoCharacter + 0x52,
    NUMPAD_ENTER = kNoCharacter + 0x58,
};

runtime::Function<void(const std::string&)> textInputListener(TextField* f) {
    return runtime::Function<void(const std::string&)>::bind(f, &TextField::window_onTextInput);
}

runtime::Function<void(int32_t, int32_t)> keyDownListener(TextField* f) {
    return runtime::Function<void(int32_t, int32_t)>::bind(f, &TextField::window_onKeyDown);
}

}  // namespace text_field_input_detail
}  // namespace

namespace tfid = text_field_input_detail;

std::optional<int32_t> TextField::set_type(std::optional<int32_t> value) {
    if (__styleSheet) value = 0;
    if (value != __textEngine->type) {
        __textEngine->type = value;
        if (value != 1) {
            removeEventListener("addedToStage", addedToStageListener_);
            __stopTextInput();
        } else {
            addEventListener("addedToStage", addedToStageListener_);
            this_onAddedToStage(nullptr);
        }
        markLayout_();
        markRedraw_();
    }
    return __textEngine->type;
}

bool TextField::set_selectable(bool value) {
    if (value != __textEngine->selectable && __textEngine->type == 1) {
        if (stage && isFocused_()) {
            __startTextInput();
        } else if (!value) {
            __stopTextInput();
        }
    }
    __textEngine->selectable = value;
    return value;
}

void TextField::this_onFocusIn(events::Event*) {
    const bool focusedOnStage = stage && isFocused_();
    if (__textEngine->type == 1 && focusedOnStage) {
        __startTextInput();
    } else if (__textEngine->type != 1 && __textEngine->selectable && focusedOnStage) {
        __startCursorTimer();
    }
}

void TextField::this_onAddedToStage(events::Event* event) { this_onFocusIn(event); }

void TextField::this_onFocusOut(events::Event&) {
    __stopCursorTimer();
    __stopTextInput();
    if (__selectionIndex != __caretIndex) {
        __selectionIndex = __caretIndex;
        markRedraw_();
    }
}

void TextField::__startTextInput() {
    if (__caretIndex < 0) __caretIndex = __selectionIndex = static_cast<int32_t>(__text.size());
    __enableInput();
}

void TextField::__enableInput() {
    if (!stage) return;
    wren::ui::Window* window = stageWindow_();
    if (window) {
        const Ref<geom::Rectangle> bounds = getBounds(stage);
        window->setTextInputRect(runtime::make<wren::math::Rectangle>(bounds->x, bounds->y, bounds->width, bounds->height));
        if (window->__backend) window->__backend->setTextInputEnabled(true);
    }
    if (__inputEnabled) return;
    if (window) {
        if (window->__backend) window->__backend->setTextInputEnabled(true);
        if (!window->onTextInput->has(tfid::textInputListener(this))) {
            window->onTextInput->add(tfid::textInputListener(this));
            window->onKeyDown->add(tfid::keyDownListener(this));
        }
        inputWindow_ = window;
    }
    __inputEnabled = true;
    __stopCursorTimer();
    __startCursorTimer();
}

void TextField::__disableInput() {
    if (!__inputEnabled || !stage) return;
    if (wren::ui::Window* window = inputWindow_.get()) {
        if (window->__backend) window->__backend->setTextInputEnabled(false);
        window->onTextInput->remove(tfid::textInputListener(this));
        window->onKeyDown->remove(tfid::keyDownListener(this));
    }
    inputWindow_ = nullptr;
    __inputEnabled = false;
    __stopCursorTimer();
}

void TextField::__startCursorTimer() {
    if (__textEngine->type == 1) {
        if (__inputEnabled) {
            runtime::Weak<TextField> self(this);
            auto timer = runtime::make<wren::system::Timer>();
            runtime::Weak<wren::system::Timer> weakTimer(timer);
            // One shot: the blink re-arms itself with a fresh timer.
            timer->run = [self, weakTimer] {
                if (wren::system::Timer* t = weakTimer.get()) t->stop();
                if (TextField* f = self.get()) {
                    f->__cursorTimer = nullptr;
                    f->__startCursorTimer();
                }
            };
            timer->start(tfid::kCaretBlinkMilliseconds);
            __cursorTimer = timer;
            __showCursor = !__showCursor;
        }
        markRedraw_();
    } else if (__textEngine->selectable) {
        markRedraw_();
    }
}

void TextField::__stopCursorTimer() {
    if (__cursorTimer) {
        __cursorTimer->stop();
        __cursorTimer = nullptr;
    }
    if (__showCursor) {
        __showCursor = false;
        markRedraw_();
    }
}

void TextField::window_onTextInput(const std::string& text) {
    __replaceSelectedText(runtime::utf::toUtf16(text), true);
    auto change = runtime::make<events::Event>("change", true);
    dispatchEvent(*change);
}

void TextField::window_onKeyDown(int32_t keyCode, int32_t modifier) {
    using namespace tfid;
    const bool shift = KeyModifier_Impl_::get_shiftKey(modifier);
    const bool command = KeyModifier_Impl_::get_ctrlKey(modifier) && !KeyModifier_Impl_::get_altKey(modifier);
    const auto length = static_cast<int32_t>(__text.size());
    auto dispatchChange = [this] {
        auto change = runtime::make<events::Event>("change", true);
        dispatchEvent(*change);
    };
    auto restartBlink = [this] {
        __stopCursorTimer();
        __startCursorTimer();
    };
    auto selectedText = [this] {
        const int32_t from = std::min(__caretIndex, __selectionIndex);
        const int32_t to = std::max(__caretIndex, __selectionIndex);
        return runtime::utf::toUtf8(__text.substr(static_cast<size_t>(std::max(from, 0)), static_cast<size_t>(std::max(to - std::max(from, 0), 0))));
    };
    auto shiftRule = [&] {
        if (shift) {
            setSelection(__selectionIndex, __caretIndex);
        } else {
            __selectionIndex = __caretIndex;
            setSelection(__caretIndex, __caretIndex);
        }
    };
    auto insertWithTextInput = [&](const std::u16string& content) {
        auto event = runtime::make<events::TextEvent>("textInput", true, true, runtime::utf::toUtf8(content));
        dispatchEvent(*event);
        if (!event->isDefaultPrevented()) {
            __replaceSelectedText(content, true);
            dispatchChange();
        }
    };
    const bool selectable = __textEngine->selectable;
    switch (keyCode) {
        case BACKSPACE:
        case DELETE:
            if (__selectionIndex == __caretIndex) {
                if (keyCode == BACKSPACE && __caretIndex > 0) __selectionIndex = __caretIndex - 1;
                if (keyCode == DELETE && __caretIndex < length) __selectionIndex = __caretIndex + 1;
            }
            if (__selectionIndex == __caretIndex) {
                restartBlink();
            } else {
                replaceSelectedText(u"");
                dispatchChange();
            }
            break;
        case ENTER:
        case NUMPAD_ENTER:
            if (__textEngine->multiline) {
                insertWithTextInput(u"\n");
            } else {
                restartBlink();
            }
            break;
        case LETTER_A:
            if (command && selectable) setSelection(0, length);
            break;
        case LETTER_C:
        case LETTER_X:
            if (command && __caretIndex != __selectionIndex && !__displayAsPassword) {
                wren::system::Clipboard::set_text(selectedText());
                if (keyCode == LETTER_X) {
                    replaceSelectedText(u"");
                    dispatchChange();
                }
            }
            break;
        case LETTER_V:
            if (command) {
                if (auto clipboard = wren::system::Clipboard::get_text()) insertWithTextInput(runtime::utf::toUtf16(*clipboard));
            } else if (!__textEngine->textFormatRanges.empty()) {
                __textEngine->textFormatRanges.back()->end = length;
            }
            break;
        case HOME:
        case END:
        case RIGHT:
        case LEFT:
        case DOWN:
        case UP:
            if (!selectable) break;
            if (keyCode == HOME) {
                command ? void(__caretIndex = 0) : __caretBeginningOfLine();
            } else if (keyCode == END) {
                command ? void(__caretIndex = length) : __caretEndOfLine();
            } else if (keyCode == RIGHT) {
                command ? __caretBeginningOfNextLine() : __caretNextCharacter();
            } else if (keyCode == LEFT) {
                command ? __caretBeginningOfPreviousLine() : __caretPreviousCharacter();
            } else if (keyCode == DOWN) {
                command ? void(__caretIndex = length) : __caretNextLine();
            } else {
                command ? void(__caretIndex = 0) : __caretPreviousLine();
            }
            shiftRule();
            break;
        default: break;
    }
}

void TextField::this_onKeyDown(events::KeyboardEvent& event) {
    if (!__textEngine->selectable || __textEngine->type == 1) return;
    if (event.keyCode == 67 && (event.commandKey || event.ctrlKey) && __caretIndex != __selectionIndex && !__displayAsPassword) {
        const int32_t from = std::max(std::min(__caretIndex, __selectionIndex), 0);
        const int32_t to = std::max(__caretIndex, __selectionIndex);
        wren::system::Clipboard::set_text(runtime::utf::toUtf8(__text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))));
    }
}

// ---- caret movement

void TextField::__caretBeginningOfLine() { __caretIndex = getLineOffset(getLineIndexOfChar(__caretIndex)); }

void TextField::__caretBeginningOfNextLine() {
    const int32_t line = getLineIndexOfChar(__caretIndex);
    __caretIndex = line < __textEngine->numLines - 1 ? getLineOffset(line + 1) : static_cast<int32_t>(__text.size());
}

void TextField::__caretBeginningOfPreviousLine() {
    const int32_t line = getLineIndexOfChar(__caretIndex);
    if (line <= 0) return;
    const int32_t start = getLineOffset(line);
    __caretIndex = __caretIndex == start ? getLineOffset(line - 1) : start;
}

void TextField::__caretEndOfLine() {
    const int32_t line = getLineIndexOfChar(__caretIndex);
    __caretIndex = line < __textEngine->numLines - 1 ? getLineOffset(line + 1) - 1 : static_cast<int32_t>(__text.size());
}

void TextField::__caretNextCharacter() {
    if (__caretIndex < static_cast<int32_t>(__text.size())) ++__caretIndex;
}

void TextField::__caretNextLine() {
    const int32_t line = getLineIndexOfChar(__caretIndex);
    if (line < __textEngine->numLines - 1) __caretIndex = __getCharIndexOnDifferentLine(__caretIndex, line + 1);
}

void TextField::__caretPreviousCharacter() {
    if (__caretIndex > 0) --__caretIndex;
}

void TextField::__caretPreviousLine() {
    const int32_t line = getLineIndexOfChar(__caretIndex);
    if (line > 0) __caretIndex = __getCharIndexOnDifferentLine(__caretIndex, line - 1);
}

}  // namespace heron::text
