// The display layer's text object: an interactive display object that shows plain text or a small
// HTML subset with formats per character range, and lets the user select, edit, scroll and copy
// it. Layout lives in the owned text engine and is redone lazily: setters that move text mark the
// layout dirty, setters that change only the look mark a redraw, and every layout-dependent getter
// (and each renderer before it draws) brings the layout up to date first. Text is kept in UTF-16
// code units, which every index here counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heron/display/InteractiveObject.h"
#include "heron/events/Event.h"
#include "heron/events/FocusEvent.h"
#include "heron/events/KeyboardEvent.h"
#include "heron/events/MouseEvent.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/StyleSheet.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextLineMetrics.h"
#include "heron/text/_internal/TextEngine.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/system/Timer.h"

#include "wren/ui/Window.h"

namespace heron::text {

class TextField : public display::InteractiveObject {
    RUNTIME_CLASS(TextField);

    TextField();
    ~TextField() override;

    // ---- properties
    [[nodiscard]] const std::u16string& get_text() const { return __text; }
    std::u16string set_text(const std::optional<std::u16string>& value);
    std::u16string set_htmlText(const std::optional<std::u16string>& value);
    [[nodiscard]] runtime::Ref<TextFormat> get_defaultTextFormat();
    runtime::Ref<TextFormat> set_defaultTextFormat(const runtime::Ref<TextFormat>& value);
    int32_t set_textColor(int32_t value);
    [[nodiscard]] std::optional<int32_t> get_autoSize() const { return __textEngine->autoSize; }
    std::optional<int32_t> set_autoSize(std::optional<int32_t> value);
    [[nodiscard]] bool get_border() const { return __textEngine->border; }
    [[nodiscard]] int32_t get_bottomScrollV();
    [[nodiscard]] int32_t get_caretIndex() const { return __caretIndex; }
    [[nodiscard]] bool get_displayAsPassword() const { return __displayAsPassword; }
    bool set_embedFonts(bool value);
    [[nodiscard]] int32_t get_maxChars() const { return __textEngine->maxChars; }
    [[nodiscard]] int32_t get_maxScrollH();
    [[nodiscard]] int32_t get_maxScrollV();
    [[nodiscard]] bool get_mouseWheelEnabled() const { return __mouseWheelEnabled; }
    [[nodiscard]] bool get_multiline() const { return __textEngine->multiline; }
    bool set_multiline(bool value);
    [[nodiscard]] int32_t get_numLines();
    [[nodiscard]] int32_t get_scrollH() const { return __textEngine->scrollH; }
    int32_t set_scrollH(int32_t value);
    [[nodiscard]] int32_t get_scrollV() const { return __textEngine->get_scrollV(); }
    int32_t set_scrollV(int32_t value);
    [[nodiscard]] bool get_selectable() const { return __textEngine->selectable; }
    bool set_selectable(bool value);
    double set_sharpness(double value);
    [[nodiscard]] double get_textHeight();
    [[nodiscard]] double get_textWidth();
    [[nodiscard]] std::optional<int32_t> get_type() const { return __textEngine->type; }
    std::optional<int32_t> set_type(std::optional<int32_t> value);
    [[nodiscard]] bool get_wordWrap() const { return __textEngine->wordWrap; }
    bool set_wordWrap(bool value);

    // ---- text, formats and HTML text
    void __updateText(const std::u16string& value);
    void __replaceText(int32_t spanStart, int32_t spanEnd, const std::optional<std::u16string>& content, bool restricted);
    void __replaceSelectedText(const std::optional<std::u16string>& content, bool restricted = true);
    void replaceSelectedText(const std::optional<std::u16string>& content) { __replaceSelectedText(content, false); }
    void setTextFormat(const runtime::Ref<TextFormat>& format, int32_t spanStart = -1, int32_t spanEnd = -1);

    // ---- line and position queries
    [[nodiscard]] int32_t getLineIndexOfChar(int32_t character);
    [[nodiscard]] int32_t getLineOffset(int32_t line);
    [[nodiscard]] int32_t getLineLength(int32_t line);
    [[nodiscard]] runtime::Ref<TextLineMetrics> getLineMetrics(int32_t line);
    [[nodiscard]] runtime::Ref<geom::Rectangle> getCharBoundaries(int32_t character);
    bool __getCharBoundaries(int32_t character, geom::Rectangle& box);
    [[nodiscard]] _internal::TextLayoutGroup* __getGroup(double x, double y, bool exact = false);
    [[nodiscard]] int32_t __getPosition(double x, double y);
    [[nodiscard]] int32_t __getCharIndexOnDifferentLine(int32_t character, int32_t line);

    // ---- selection, mouse and scrolling to the caret
    void setSelection(int32_t anchor, int32_t caret);
    void __updateScrollV();
    void __updateScrollH();
    [[nodiscard]] int32_t __getPositionByIdentifier(double x, double y, bool byLine);
    [[nodiscard]] int32_t __getOppositeIdentifierBound(int32_t index, bool byLine);
    void this_onMouseDown(events::MouseEvent& event);
    void this_onEnterFrame(events::Event& event);
    void stage_onMouseMove(events::Event* event);
    void stage_onMouseUp(events::Event& event);
    void __updateMouseDrag();

    // ---- focus, text input and keyboard
    void __startTextInput();
    void __stopTextInput() { __disableInput(); }
    void __enableInput();
    void __disableInput();
    void __startCursorTimer();
    void __stopCursorTimer();
    void this_onFocusIn(events::Event* event);
    void this_onFocusOut(events::Event& event);
    void this_onKeyDown(events::KeyboardEvent& event);
    void this_onAddedToStage(events::Event* event);
    void window_onTextInput(const std::string& text);
    void window_onKeyDown(int32_t keyCode, int32_t modifier);
    void __caretBeginningOfLine();
    void __caretBeginningOfNextLine();
    void __caretBeginningOfPreviousLine();
    void __caretEndOfLine();
    void __caretNextCharacter();
    void __caretNextLine();
    void __caretPreviousCharacter();
    void __caretPreviousLine();

    // ---- display-object behaviour
    bool __dispatch(events::Event& event) override;
    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    [[nodiscard]] const char* __getCursor() override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<display::DisplayObject*>* stack, bool interactiveOnly,
                   display::DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    void __setStageReference(display::Stage* stage) override;
    void __updateTransforms(const geom::Matrix* overrideTransform) override;
    [[nodiscard]] double get_height() override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() override;
    double set_width(double value) override;
    [[nodiscard]] double get_x() override;
    double set_x(double value) override;
    [[nodiscard]] double get_y() override;
    double set_y(double value) override;
    bool __allowMouseFocus() override { return mouseEnabled; }
    [[nodiscard]] bool get_tabEnabled() override;
    void this_onMouseWheel(events::MouseEvent& event);

    void __updateLayout();
    // Sets the redraw flag and asks the display list to render.
    void markRedraw_();
    void markLayout_() { __layoutDirty = true; }
    // The window the field's stage is shown in, or null.
    [[nodiscard]] wren::ui::Window* stageWindow_() const;
    [[nodiscard]] bool isFocused_() const;

    // The shared default format, made on first use.
    [[nodiscard]] static const runtime::Ref<TextFormat>& defaultTextFormatInstance_();
    // Opens the url of a clicked link; replaced by tests. The default opens only http, https and
    // mailto addresses, through the application layer's desktop opener.
    static inline void (*openURL_)(const std::string& url) = nullptr;
    // Only web and mail addresses leave the program from a link: no local files or programs.
    [[nodiscard]] static bool isOpenableURL_(const std::string& url);

    bool condenseWhite = false;
    bool __wordSelection = false;
    bool __lineSelection = false;
    int32_t __specialSelectionInitialIndex = 0;
    int32_t __caretIndex = -1;
    runtime::Ref<wren::system::Timer> __cursorTimer;
    bool __dirty = false;
    bool __displayAsPassword = false;
    bool __domRender = false;
    bool __inputEnabled = false;
    bool __isHTML = false;
    bool __layoutDirty = true;
    int32_t __mouseScrollVCounter = 0;
    bool __mouseWheelEnabled = true;
    double __offsetX = 0;
    double __offsetY = 0;
    int32_t __selectionIndex = -1;
    bool __showCursor = false;
    runtime::Ref<StyleSheet> __styleSheet;
    std::u16string __text;
    runtime::Nullable<std::u16string> __htmlText;
    runtime::Ref<_internal::TextEngine> __textEngine;
    runtime::Ref<TextFormat> __textFormat;

    static runtime::Ref<TextFormat> __defaultTextFormat;

private:
    // The window and stage the input listeners were added to, so that they come off the same lists.
    runtime::Weak<wren::ui::Window> inputWindow_;
    runtime::Weak<display::Stage> dragStage_;
    // Made once, so that the same listeners can be taken off again.
    events::EventListener enterFrameListener_;
    events::EventListener mouseMoveListener_;
    events::EventListener mouseUpListener_;
    events::EventListener addedToStageListener_;
};

}  // namespace heron::text
