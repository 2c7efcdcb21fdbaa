// Line and position queries over the laid-out text, and the selection: setting it, scrolling the
// caret into view, and placing and extending it with the mouse.
#include <algorithm>
#include <cmath>

#include "heron/display/Stage.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormatAlign.h"
#include "heron/text/_internal/LayoutWork.h"
#include "runtime/Limits.h"
#include "wren/_internal/backend/native/NativeWindow.h"

namespace heron::text {

using runtime::Ref;
using _internal::LayoutWork;
using _internal::TextEngine;
using _internal::TextLayoutGroup;

namespace {
namespace text_field_query_detail {

// Sum of the heights of the lines scrolled off the top.
double scrolledHeight(const TextEngine& e) {
    const int32_t above = e.get_scrollV() - 1;
    double sum = 0;
    for (int32_t i = 0; i < above; ++i) sum += TextEngine::at(e.lineHeights, i);
    LayoutWork::walked += std::max(above, 0);
    return sum;
}

constexpr std::u16string_view kWordBoundaries = u" .,;:!?()[]{}<>/\\|-=+*&^%$#@~`'\"";

bool isBoundary(const std::u16string& text, int32_t i, bool byLine) {
    if (i >= static_cast<int32_t>(text.size())) return true;
    const char16_t c = text[static_cast<size_t>(i)];
    return byLine ? c == u'\n' : kWordBoundaries.find(c) != std::u16string_view::npos;
}

int32_t searchForward(const std::u16string& text, int32_t i, bool byLine) {
    while (i < static_cast<int32_t>(text.size()) && !isBoundary(text, i, byLine)) ++i;
    return i;
}

int32_t searchBackward(const std::u16string& text, int32_t i, bool byLine) {
    while (i > 0 && !isBoundary(text, i, byLine)) --i;
    return i == 0 ? 0 : i + 1;
}

}  // namespace text_field_query_detail
}  // namespace

namespace tfqd = text_field_query_detail;

// ---- line and position queries

int32_t TextField::getLineIndexOfChar(int32_t character) {
    if (character < 0 || character > static_cast<int32_t>(__text.size())) return -1;
    __updateLayout();
    // A space that a justified line skips lies on the line of the group before it, or of the first
    // group when it starts the text. The empty group after a closing line break is no line of a
    // field that takes no input: the end of the text then lies on the last line counted.
    return std::min(__textEngine->lineOfChar_(character), __textEngine->numLines - 1);
}

int32_t TextField::getLineOffset(int32_t line) {
    __updateLayout();
    if (line < 0 || line > __textEngine->numLines - 1) return -1;
    const int32_t first = __textEngine->firstGroupOn_(line);
    return first < 0 ? 0 : __textEngine->layoutGroups[static_cast<size_t>(first)]->startIndex;
}

int32_t TextField::getLineLength(int32_t line) {
    __updateLayout();
    if (line < 0 || line > __textEngine->numLines - 1) return 0;
    // The length runs to the next line's first group, from this line's first group when that comes
    // before it.
    const auto& groups = __textEngine->layoutGroups;
    const int32_t first = __textEngine->firstGroupOn_(line);
    const int32_t next = __textEngine->firstGroupOn_(line + 1);
    const int32_t start = first >= 0 && (next < 0 || first < next) ? groups[static_cast<size_t>(first)]->startIndex : 0;
    if (next >= 0) return groups[static_cast<size_t>(next)]->startIndex - start;
    return static_cast<int32_t>(__text.size()) - start;
}

Ref<TextLineMetrics> TextField::getLineMetrics(int32_t line) {
    __updateLayout();
    const TextEngine& e = *__textEngine;
    const double width = TextEngine::at(e.lineWidths, line);
    double x = 2;
    switch (__textFormat->align.value_or(TextFormatAlign::LEFT)) {
        case TextFormatAlign::CENTER: x = (e.width - width) * 0.5; break;
        case TextFormatAlign::END:
        case TextFormatAlign::RIGHT: x = e.width - width - 2; break;
        default: x = 2; break;
    }
    return runtime::make<TextLineMetrics>(x, width, TextEngine::at(e.lineHeights, line), TextEngine::at(e.lineAscents, line),
                                          TextEngine::at(e.lineDescents, line), TextEngine::at(e.lineLeadings, line));
}

Ref<geom::Rectangle> TextField::getCharBoundaries(int32_t character) {
    if (character < 0 || character > static_cast<int32_t>(__text.size()) - 1) return nullptr;
    auto box = runtime::make<geom::Rectangle>(0, 0, 0, 0);
    return __getCharBoundaries(character, *box) ? box : nullptr;
}

bool TextField::__getCharBoundaries(int32_t character, geom::Rectangle& box) {
    if (character < 0 || character > static_cast<int32_t>(__text.size()) - 1) return false;
    __updateLayout();
    const TextLayoutGroup* g = __textEngine->groupOfChar_(character);
    if (!g) return false;
    const int32_t index = character - g->startIndex;
    box.setTo(g->offsetX + g->advancesBefore(index), g->offsetY, g->advanceAt(index), g->ascent + g->descent);
    return true;
}

TextLayoutGroup* TextField::__getGroup(double x, double y, bool exact) {
    __updateLayout();
    const TextEngine& e = *__textEngine;
    x += e.scrollH;
    y += tfqd::scrolledHeight(e);
    if (!exact && y > e.textHeight) y = e.textHeight;
    const auto& groups = e.layoutGroups;
    for (size_t i = 0; i < groups.size(); ++i) {
        TextLayoutGroup& g = *groups[i];
        const TextLayoutGroup* next = i + 1 < groups.size() ? groups[i + 1].get() : nullptr;
        if (i == 0) {
            y = std::max(y, g.offsetY);
            x = std::max(x, g.offsetX);
        }
        const bool vertical = (g.offsetY <= y && y <= g.offsetY + g.height) || (!exact && !next);
        if (!vertical) continue;
        const bool horizontal = (g.offsetX <= x && x <= g.offsetX + g.width) ||
                                (!exact && (!next || next->lineIndex != g.lineIndex));
        if (horizontal) return &g;
    }
    return nullptr;
}

int32_t TextField::__getPosition(double x, double y) {
    TextLayoutGroup* group = __getGroup(x, y);
    if (!group) return static_cast<int32_t>(__text.size());
    x += __textEngine->scrollH;
    // The group search moved the point into text space; the glyph walk compares in that space.
    const auto count = group->positions ? static_cast<int32_t>(group->positions->size()) : 0;
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double advance = group->advanceAt(i);
        sum += advance;
        if (group->offsetX + sum >= x) {
            if (x <= group->offsetX + (sum - advance) + advance * 0.5) return group->startIndex + i;
            return group->startIndex + i + 1 < group->endIndex ? group->startIndex + i + 1 : group->endIndex;
        }
    }
    return group->endIndex;
}

int32_t TextField::__getCharIndexOnDifferentLine(int32_t character, int32_t line) {
    const TextEngine& e = *__textEngine;
    if (character < 0 || character > static_cast<int32_t>(__text.size()) || line < 0 || line > e.numLines - 1) return -1;
    std::optional<double> x, y;
    for (const auto& g : e.layoutGroups) {
        if (g->startIndex <= character && character <= g->endIndex) {
            x = g->offsetX + g->advancesBefore(character - g->startIndex) - e.scrollH;
            if (y) return __getPosition(*x, *y);
        }
        if (g->lineIndex == line) {
            y = g->offsetY + g->height * 0.5 - tfqd::scrolledHeight(e);
            if (x) return __getPosition(*x, *y);
        }
    }
    return -1;
}

// ---- selection and scrolling to the caret

void TextField::setSelection(int32_t anchor, int32_t caret) {
    __selectionIndex = anchor;
    __caretIndex = caret;
    __updateScrollV();
    __updateScrollH();
    if (stage && isFocused_()) {
        __stopCursorTimer();
        __startCursorTimer();
    }
}

void TextField::__updateScrollV() {
    __updateLayout();
    TextEngine& e = *__textEngine;
    const double height = get_height();
    int32_t target = 1;
    if (height - 4 < e.textHeight) {
        int32_t line = getLineIndexOfChar(__caretIndex);
        if (line == -1 && __caretIndex > 0) line = getLineIndexOfChar(__caretIndex - 1) + 1;
        const int32_t current = e.get_scrollV();
        if (line + 1 < current) {
            target = line + 1;
        } else if (line + 1 > e.get_bottomScrollV()) {
            target = -1;
            double sum = 0;
            for (int32_t i = std::min(line, static_cast<int32_t>(e.lineHeights.size()) - 1); i >= 0; --i) {
                sum += e.lineHeights[static_cast<size_t>(i)];
                if (sum > height - 4) {
                    target = sum < height ? i + 1 : i + 2;
                    break;
                }
            }
        } else {
            target = current;
        }
    }
    set_scrollV(target);
}

void TextField::__updateScrollH() {
    __updateLayout();
    const Ref<geom::Rectangle> bounds = getBounds(this);
    TextEngine& e = *__textEngine;
    if (e.textWidth <= bounds->width - 4) {
        set_scrollH(0);
        return;
    }
    int32_t target = e.scrollH;
    if (__caretIndex == 0 || __caretIndex == getLineOffset(getLineIndexOfChar(__caretIndex))) {
        target = 0;
    } else {
        Ref<geom::Rectangle> box = geom::Rectangle::__pool->get();
        double caretX = 0;
        if (__caretIndex < static_cast<int32_t>(__text.size()) && __getCharBoundaries(__caretIndex, *box)) {
            caretX = box->x;
        } else if (__getCharBoundaries(__caretIndex - 1, *box)) {
            caretX = box->x + box->width;
        }
        geom::Rectangle::__pool->release(box);
        // Whole steps of 24 pixels, counted rather than walked one by one: the caret of a text
        // with a huge letter spacing lies further out than an integer reaches.
        double t = target;
        if (t > caretX && t > 0) t -= 24 * std::ceil((t - std::max(caretX, 0.0)) / 24);
        const double right = bounds->width - 4;
        if (caretX > t + right) t += 24 * std::ceil((caretX - (t + right)) / 24);
        target = t < 0 ? 0 : runtime::toInt32(std::min(t, 2147483647.0));
    }
    __updateLayout();
    if (target > e.maxScrollH) target = e.maxScrollH;
    set_scrollH(target);
}

int32_t TextField::__getPositionByIdentifier(double x, double y, bool byLine) {
    const int32_t i = __getPosition(x, y);
    return i < __specialSelectionInitialIndex ? tfqd::searchBackward(__text, i, byLine) : tfqd::searchForward(__text, i, byLine);
}

int32_t TextField::__getOppositeIdentifierBound(int32_t index, bool byLine) {
    return __caretIndex < index ? tfqd::searchForward(__text, index, byLine) : tfqd::searchBackward(__text, index, byLine);
}

// ---- mouse

void TextField::this_onMouseDown(events::MouseEvent& event) {
    if (!__textEngine->selectable && __textEngine->type != 1) return;
    __lineSelection = event.clickCount == 3;
    __wordSelection = event.clickCount == 2;
    int32_t pointer = 0;
    int32_t anchor = 0;
    if (__lineSelection || __wordSelection) {
        const int32_t old = __caretIndex;
        __caretIndex = pointer = __getPositionByIdentifier(event.localX, event.localY, __lineSelection);
        anchor = __getOppositeIdentifierBound(old, __lineSelection);
        if (__wordSelection) __specialSelectionInitialIndex = old;
    } else {
        __caretIndex = pointer = __getPosition(get_mouseX(), get_mouseY());
        anchor = pointer;
    }
    __selectionIndex = anchor;
    setSelection(pointer, anchor);
    __updateLayout();
    markRedraw_();
    if (stage) {
        dragStage_ = stage;
        stage->addEventListener("enterFrame", enterFrameListener_);
        stage->addEventListener("mouseMove", mouseMoveListener_);
        stage->addEventListener("mouseUp", mouseUpListener_);
    }
}

void TextField::stage_onMouseMove(events::Event*) {
    if (!stage || !__textEngine->selectable || __selectionIndex < 0) return;
    __updateLayout();
    int32_t pointer = 0;
    if (__lineSelection) {
        pointer = __getPositionByIdentifier(get_mouseX(), get_mouseY(), true);
    } else if (__wordSelection) {
        pointer = __getPositionByIdentifier(get_mouseX(), get_mouseY(), false);
    } else {
        pointer = __getPosition(get_mouseX(), get_mouseY());
    }
    if (pointer == __caretIndex) return;
    __caretIndex = pointer;
    if (__wordSelection || __lineSelection) {
        __selectionIndex = __getOppositeIdentifierBound(__specialSelectionInitialIndex, __lineSelection);
    }
    markRedraw_();
}

void TextField::this_onEnterFrame(events::Event&) { __updateMouseDrag(); }

void TextField::__updateMouseDrag() {
    if (!stage) return;
    const Ref<geom::Rectangle> bounds = getBounds(this);
    const double mx = get_mouseX();
    const double my = get_mouseY();
    if (mx > bounds->width - 1) {
        // Summed wide: the scroll, written by name, may be at the top of the int range.
        set_scrollH(runtime::clampToInt32(get_scrollH() + std::clamp((mx - bounds->width) * 0.1, 1.0, 10.0)));
    } else if (mx < 1) {
        set_scrollH(get_scrollH() - static_cast<int32_t>(std::clamp(mx * -0.1, 1.0, 10.0)));
    }
    ++__mouseScrollVCounter;
    wren::ui::Window* window = stageWindow_();
    const double frameRate = window && window->__backend ? window->__backend->getFrameRate() : 0;
    if (__mouseScrollVCounter > frameRate / 10) {
        if (my > bounds->height - 2) {
            const double step = std::clamp((my - bounds->height) * 0.03, 1.0, 5.0);
            __updateLayout();
            set_scrollV(static_cast<int32_t>(std::min(get_scrollV() + step, static_cast<double>(__textEngine->get_maxScrollV()))));
            __mouseScrollVCounter = 0;
        } else if (my < 2) {
            set_scrollV(get_scrollV() - static_cast<int32_t>(std::clamp(my * -0.03, 1.0, 5.0)));
            __mouseScrollVCounter = 0;
        }
    }
    stage_onMouseMove(nullptr);
}

void TextField::stage_onMouseUp(events::Event& event) {
    auto* target = dynamic_cast<display::Stage*>(event.currentTarget.get());
    if (!target) target = dragStage_.get();
    if (target) {
        target->removeEventListener("enterFrame", enterFrameListener_);
        target->removeEventListener("mouseMove", mouseMoveListener_);
        target->removeEventListener("mouseUp", mouseUpListener_);
    }
    dragStage_ = nullptr;
    if (target && stage == target && isFocused_()) {
        __getWorldTransform();
        __updateLayout();
        int32_t pointer = 0;
        if (__lineSelection) {
            pointer = __getPositionByIdentifier(get_mouseX(), get_mouseY(), true);
        } else if (__wordSelection) {
            pointer = __getPositionByIdentifier(get_mouseX(), get_mouseY(), false);
        } else {
            pointer = __getPosition(get_mouseX(), get_mouseY());
        }
        const int32_t low = std::min(pointer, __selectionIndex);
        const int32_t high = std::max(pointer, __selectionIndex);
        __selectionIndex = low;
        __caretIndex = high;
        __wordSelection = false;
        __lineSelection = false;
        if (__inputEnabled) {
            this_onFocusIn(nullptr);
            __stopCursorTimer();
            __startCursorTimer();
        }
    }
}

}  // namespace heron::text
