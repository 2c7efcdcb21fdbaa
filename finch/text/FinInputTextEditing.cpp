// The input text's editing and pointer input: what it does with the manager's typing actions
// (filtered insertion, deletion, the clipboard, Enter, caret moves) and with the mouse (a press
// that focuses and places the caret, a drag that selects and scrolls, a double click that selects
// a word, the wheel, and a press elsewhere that ends the focus).
#include <algorithm>
#include <cwctype>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/FinPointer.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/input/mouse/FinMouseButton.h"
#include "finch/math/FinPoint.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"
#include "runtime/Exception.h"
#include "runtime/Regex.h"
#include "runtime/Utf.h"
#include "wren/system/Clipboard.h"

namespace finch::text {

using math::FinPoint;
using runtime::Ref;
using util::_FinSignal::FinSignal1;
using util::_FinSignal::FinSignal2;
using Filter = FinInputTextFilterModeIndex;

namespace {

std::u16string inputTextForcedCase(std::u16string s, int32_t forceCase) {
    if (forceCase != 1 && forceCase != 2) return s;
    for (char16_t& c : s) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto wide = static_cast<wint_t>(c);
        c = static_cast<char16_t>(forceCase == 1 ? std::towupper(wide) : std::towlower(wide));
    }
    return s;
}

std::string inputTextReplaceAll(std::string s, const std::string& what, const std::string& by) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + by.size())) s.replace(at, what.size(), by);
    return s;
}

double inputTextClamp(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// ---- typing actions

void FinInputText::dispatchTypingAction(const TypingAction& action) {
    if (!action || action->args.empty()) return;
    const Ref<FinInputText> keep(this);
    switch (static_cast<TypingActionIndex>(action->index)) {
        case TypingActionIndex::ADD_TEXT:
            if (editable) addText(action->args[0].toString());
            break;
        case TypingActionIndex::MOVE_CURSOR:
            moveCursor(moveCursorActionEnum().checkedValue(action->args[0]),
                       action->args.size() > 1 && action->args[1].toBool());
            break;
        case TypingActionIndex::COMMAND: runCommand(typingCommandEnum().checkedValue(action->args[0])); break;
    }
}

std::string FinInputText::filterText(const std::string& newText) {
    std::string s = runtime::utf::toUtf8(inputTextForcedCase(runtime::utf::toUtf16(newText), forceCase));
    // Only writing the field by name can leave no mode: that keeps everything.
    if (!filterMode || filterMode == text::filterMode(Filter::NONE)) return s;
    if (filterMode->type != &finInputTextFilterModeEnum()) {
        throw runtime::Exception("Unknown filterMode (" + filterMode->toString() + ")");
    }
    Ref<runtime::Regex> expression;
    switch (static_cast<Filter>(filterMode->index)) {
        case Filter::ALPHABET: expression = runtime::make<runtime::Regex>("[^a-zA-Z]*", "g"); break;
        case Filter::NUMERIC: expression = runtime::make<runtime::Regex>("[^0-9]*", "g"); break;
        case Filter::ALPHANUMERIC: expression = runtime::make<runtime::Regex>("[^a-zA-Z0-9]*", "g"); break;
        case Filter::REG:
            expression = filterMode->args.empty() ? nullptr : filterMode->args[0].as<runtime::Regex>();
            break;
        case Filter::CHARS: {
            // Every allowed character stands for itself in the class, ranges and ends included.
            std::string chars = filterMode->args.empty() ? std::string() : filterMode->args[0].toString();
            chars = inputTextReplaceAll(chars, "\\", "\\\\");
            chars = inputTextReplaceAll(chars, "-", "\\-");
            chars = inputTextReplaceAll(chars, "]", "\\]");
            expression = runtime::make<runtime::Regex>("[^" + chars + "]*", "g");
            break;
        }
        default: throw runtime::Exception("Unknown filterMode (" + filterMode->toString() + ")");
    }
    if (!expression) return s;
    return expression->replace(s, "");
}

void FinInputText::addText(const std::string& newText) {
    const std::string filtered = filterText(newText);
    if (filtered.empty()) return;
    const std::string before = text;
    const int32_t caret = _caretIndex;
    const int32_t anchor = _selectionIndex;
    replaceSelectedText(filtered);
    // A full text refuses the insertion: nothing changed, so nothing is announced.
    if (text == before && caret == _caretIndex && anchor == _selectionIndex) return;
    if (const Ref<FinSignal2> signal = onTextChange) signal->dispatch2(runtime::Value(text), runtime::Value("input"));
}

void FinInputText::replaceSelectedText(const std::optional<std::string>& newText) {
    const std::string s = newText.value_or(std::string());
    if (s.empty() && _selectionIndex == _caretIndex) return;
    const int32_t begin = get_selectionBeginIndex();
    const int32_t end = get_selectionEndIndex();
    if (begin == end && textField && textField->get_maxChars() > 0 && textLength_() >= textField->get_maxChars()) return;
    replaceText(std::max(begin, 0), end, s);
}

void FinInputText::replaceText(int32_t start, int32_t end, const std::optional<std::string>& newText) {
    if (end < start || start < 0 || end > textLength_() || !newText || !textField) return;
    const std::u16string current = textField->get_text();
    const std::u16string inserted = runtime::utf::toUtf16(*newText);
    const std::u16string next = current.substr(0, static_cast<size_t>(start)) + inserted + current.substr(static_cast<size_t>(end));
    set_text(runtime::utf::toUtf8(next));
    _caretIndex = _selectionIndex = start + static_cast<int32_t>(inserted.size());
    if (textField) updateSelection();
    restartCaretTimer();
}

void FinInputText::moveCursor(const MoveCursorAction& type, bool shiftKey) {
    if (!type || !textField) return;
    const int32_t length = textLength_();
    int32_t caret = _caretIndex;
    using M = MoveCursorActionIndex;
    switch (static_cast<M>(type->index)) {
        case M::LEFT:
            if (caret > 0) --caret;
            break;
        case M::RIGHT:
            if (caret < length) ++caret;
            break;
        case M::UP: {
            const int32_t line = caretLine_();
            if (line > 0) caret = getCharIndexOnDifferentLine(caret, line - 1);
            break;
        }
        case M::DOWN: {
            const int32_t line = caretLine_();
            if (line < textField->get_numLines() - 1) caret = getCharIndexOnDifferentLine(caret, line + 1);
            break;
        }
        case M::TOP: caret = 0; break;
        case M::BOTTOM: caret = length; break;
        case M::LINE_LEFT: caret = textField->getLineOffset(caretLine_()); break;
        case M::LINE_RIGHT: {
            const int32_t line = caretLine_();
            caret = line < textField->get_numLines() - 1 ? textField->getLineOffset(line + 1) - 1 : length;
            break;
        }
        case M::WORD_LEFT:
            if (caret > 0) --caret;
            while (caret > 0 && isDelimiter_(caret)) --caret;
            while (caret > 0 && !isDelimiter_(caret - 1)) --caret;
            break;
        case M::WORD_RIGHT:
            while (caret < length && !isDelimiter_(caret)) ++caret;
            while (caret < length && isDelimiter_(caret)) ++caret;
            break;
    }
    _caretIndex = caret;
    if (!shiftKey) _selectionIndex = _caretIndex;
    setSelection(_selectionIndex, _caretIndex);
    restartCaretTimer();
}

int32_t FinInputText::caretLine_() {
    if (_caretIndex == textLength_()) return textField->get_numLines() - 1;
    return textField->getLineIndexOfChar(_caretIndex);
}

void FinInputText::runCommand(const TypingCommand& command) {
    if (!command || !textField) return;
    const Ref<FinInputText> keep(this);
    const int32_t length = textLength_();
    using C = TypingCommandIndex;
    // The selected characters, from the first that exists: a double click may leave the anchor
    // before the text.
    const auto selected = [&] {
        const int32_t begin = std::clamp(get_selectionBeginIndex(), 0, length);
        const int32_t end = std::clamp(get_selectionEndIndex(), 0, length);
        return runtime::utf::toUtf8(textField->get_text().substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
    };
    const auto deleteOne = [&](bool left) {
        if (!editable) return;
        if (_selectionIndex == _caretIndex) {
            if (left && _caretIndex > 0) _selectionIndex = _caretIndex - 1;
            if (!left && _caretIndex < length) _selectionIndex = _caretIndex + 1;
        }
        if (_selectionIndex == _caretIndex) {
            restartCaretTimer();
            return;
        }
        replaceSelectedText(std::string());
        _selectionIndex = _caretIndex;
        if (const Ref<FinSignal2> signal = onTextChange) {
            signal->dispatch2(runtime::Value(text), runtime::Value(left ? "backspace" : "delete"));
        }
    };
    switch (static_cast<C>(command->index)) {
        case C::NEW_LINE:
            if (editable && textField->get_multiline()) {
                addText("\n");
            } else {
                restartCaretTimer();
            }
            if (const Ref<FinSignal1> signal = onEnter) signal->dispatch1(runtime::Value(text));
            break;
        case C::DELETE_LEFT: deleteOne(true); break;
        case C::DELETE_RIGHT: deleteOne(false); break;
        case C::COPY:
            if (_selectionIndex != _caretIndex && !textField->get_displayAsPassword()) {
                wren::system::Clipboard::set_text(selected());
            }
            break;
        case C::CUT:
            if (editable && _selectionIndex != _caretIndex && !textField->get_displayAsPassword()) {
                wren::system::Clipboard::set_text(selected());
                replaceSelectedText(std::string());
            }
            break;
        case C::PASTE:
            if (editable) {
                if (const std::optional<std::string> pasted = wren::system::Clipboard::get_text()) addText(*pasted);
            }
            break;
        case C::SELECT_ALL: setSelection(0, length); break;
    }
}

// ---- pointer

bool FinInputText::updateMouseInput(double elapsed) {
    const Ref<input::mouse::FinMouse> mouse = FinG::mouse;
    if (!mouse || !mouse->_leftButton) return false;
    input::mouse::FinMouseButton& left = *mouse->_leftButton;
    if (_mouseDown) {
        updatePointerDrag(*mouse, elapsed);
        if (!textField) return false;
        if (mouse->x != mouse->_prevX || mouse->y != mouse->_prevY) {
            updatePointerMove(*mouse);
            if (!textField) return false;
        }
        if (!left.get_pressed()) {
            updatePointerRelease(*mouse);
            if (!textField) return false;
            _mouseDown = false;
        }
    } else if (left.get_justReleased()) {
        // A release that did not follow a press on the text breaks a double click.
        _lastPressTime = 0;
    }
    if (checkPointerOverlap(*mouse)) {
        if (left.get_justPressed() && selectable) {
            _mouseDown = true;
            updatePointerPress(*mouse);
            if (!textField) return true;
        }
        if (mouse->wheel != 0 && mouseWheelEnabled) {
            const int32_t before = textField->get_scrollV();
            set_scrollV(std::min(before - mouse->wheel, textField->get_maxScrollV()));
            if (textField->get_scrollV() != before) dispatchScrollChange_();
        }
        return true;
    }
    if (left.get_justPressed() && !_justGainedFocus) endFocus();
    return false;
}

bool FinInputText::checkPointerOverlap(input::FinPointer& pointer) {
    const Ref<CameraList> cameras = getCameras();
    if (!cameras) return false;
    const Ref<FinPoint> point = FinPoint::fromPool();
    for (size_t i = 0; i < cameras->items.size(); ++i) {
        const Ref<FinCamera> camera = cameras->items[i];
        if (!camera) continue;
        pointer.getWorldPosition(camera.get(), point);
        if (overlapsPoint(*point, true, camera.get())) {
            if (!_pointerCamera) _pointerCamera = camera;
            point->put();
            return true;
        }
    }
    point->put();
    return false;
}

Ref<FinPoint> FinInputText::getRelativePosition(input::FinPointer& pointer) {
    // The press that started the gesture set the camera.
    FinCamera* camera = _pointerCamera ? _pointerCamera.get() : FinG::camera.get();
    const Ref<FinPoint> world = pointer.getWorldPosition(camera, FinPoint::fromPool());
    const Ref<FinPoint> screen = getScreenPosition(FinPoint::fromPool(), camera);
    const double scrollX = camera ? camera->scroll->x : 0;
    const double scrollY = camera ? camera->scroll->y : 0;
    const Ref<FinPoint> result = FinPoint::fromPool(world->x - scrollX - screen->x, world->y - scrollY - screen->y);
    world->put();
    screen->put();
    return result;
}

int32_t FinInputText::getCharAtPosition(double px, double py) {
    const int32_t length = textLength_();
    const double atX = std::max(px, GUTTER);
    const double textHeight = textField->get_textHeight();
    if (py > textHeight) py = textHeight;
    const double atY = std::max(py, GUTTER);
    const int32_t lines = textField->get_numLines();
    double lineY = GUTTER;
    for (int32_t line = 0; line < lines; ++line) {
        const double h = lineHeight_(line);
        if (lineY <= atY && atY <= lineY + h) {
            const int32_t lineStart = textField->getLineOffset(line);
            const int32_t lineEnd = lineStart + textField->getLineLength(line);
            for (int32_t i = lineStart; i < lineEnd; ++i) {
                if (!charBox_(i, *box_)) return i;
                if (atX <= box_->x + box_->width) {
                    if (atX <= box_->x + box_->width * 0.5) return i;
                    return std::min(i + 1, lineEnd);
                }
            }
            return lineEnd;
        }
        lineY += h;
    }
    return length;
}

int32_t FinInputText::getCharIndexOnDifferentLine(int32_t character, int32_t line) {
    if (character < 0 || character > textLength_() || line < 0 || line > textField->get_numLines() - 1) return -1;
    const double atX = charBox_(character - 1, *box2_) ? box2_->x + box2_->width : GUTTER;
    const double atY = GUTTER + getLineY(line) + lineHeight_(line) * 0.5;
    return getCharAtPosition(atX, atY);
}

void FinInputText::updatePointerPress(input::FinPointer& pointer) {
    startFocus();
    if (!textField) return;
    const Ref<FinPoint> p = getRelativePosition(pointer);
    const int32_t index = getCharAtPosition(p->x + textField->get_scrollH(), p->y + getScrollVOffset());
    _caretIndex = _selectionIndex = index;
    updateSelection(true);
    restartCaretTimer();
    p->put();
}

void FinInputText::updatePointerMove(input::FinPointer& pointer) {
    if (_selectionIndex < 0) return;
    const Ref<FinPoint> p = getRelativePosition(pointer);
    const int32_t index = getCharAtPosition(p->x + textField->get_scrollH(), p->y + getScrollVOffset());
    p->put();
    if (index == _caretIndex) return;
    _caretIndex = index;
    updateSelection(true);
    restartCaretTimer();
}

void FinInputText::updatePointerDrag(input::FinPointer& pointer, double elapsed) {
    const int32_t oldH = textField->get_scrollH();
    const int32_t oldV = textField->get_scrollV();
    const Ref<FinPoint> p = getRelativePosition(pointer);
    const double w = get_width();
    const double h = get_height();
    int32_t scrollH = oldH;
    if (p->x > w - 1) {
        scrollH += runtime::toInt32(inputTextClamp((p->x - w) * 0.1, 1, 10));
    } else if (p->x < 1) {
        scrollH -= runtime::toInt32(inputTextClamp(p->x * -0.1, 1, 10));
    }
    if (scrollH != oldH) set_scrollH(scrollH);
    _scrollVCounter += elapsed;
    if (_scrollVCounter > 0.1) {
        const int32_t scrollV = textField->get_scrollV();
        if (p->y > h - 2) {
            set_scrollV(runtime::toInt32(
                std::min(scrollV + inputTextClamp((p->y - h) * 0.03, 1, 5), static_cast<double>(textField->get_maxScrollV()))));
        } else if (p->y < 2) {
            set_scrollV(scrollV - runtime::toInt32(inputTextClamp(p->y * -0.03, 1, 5)));
        }
        _scrollVCounter = 0;
    }
    p->put();
    if (textField->get_scrollH() != oldH || textField->get_scrollV() != oldV) dispatchScrollChange_();
}

void FinInputText::updatePointerRelease(input::FinPointer& pointer) {
    if (!hasFocus) return;
    restartCaretTimer();
    _pointerCamera = nullptr;
    const int32_t now = FinG::game ? FinG::game->ticks : 0;
    if (now - _lastPressTime < DOUBLE_CLICK_MS) {
        updatePointerDoublePress(pointer);
        _lastPressTime = 0;
    } else {
        _lastPressTime = now;
    }
}

void FinInputText::updatePointerDoublePress(input::FinPointer&) {
    const int32_t length = textLength_();
    if (length == 0 || _caretIndex < 0 || _caretIndex > length) return;
    const std::u16string& s = textField->get_text();
    int32_t left = -1;
    int32_t right = length;
    const size_t before = static_cast<size_t>(_caretIndex < 2 ? 0 : _caretIndex - 1);
    const size_t after = static_cast<size_t>(_caretIndex < 2 ? 1 : _caretIndex);
    for (const std::u16string& d : DELIMITERS) {
        const size_t p = s.rfind(d, before);
        if (p != std::u16string::npos && static_cast<int32_t>(p) > left) left = static_cast<int32_t>(p) + 1;
        const size_t q = s.find(d, after);
        if (q != std::u16string::npos && static_cast<int32_t>(q) < right) right = static_cast<int32_t>(q);
    }
    if (left != right) setSelection(left, right);
}

}  // namespace finch::text
