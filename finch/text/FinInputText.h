// The framework's editable text: a framework text that the user focuses, types into, selects in
// and scrolls, with a blinking caret, selection boxes, an optional background with a border,
// input filters and change signals. The text, its layout, selection and scroll live in the owned
// text field (switched to input, single-line); the caret, boxes, background and border are extra
// sprites drawn around the text's own graphic. The keyboard reaches it only as typing actions
// from its manager, which routes them to whichever input text has the focus; the mouse is read
// in its update.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finch/math/FinPoint.h"
#include "finch/text/FinInputTextFilterMode.h"
#include "finch/text/FinText.h"
#include "finch/text/IFinInputText.h"
#include "finch/text/TypingAction.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::geom {
class Rectangle;
}
namespace wren::math {
class Rectangle;
}

namespace finch::input {
class FinPointer;
}

namespace finch::text {

class FinInputTextManager;

class FinInputText : public FinText, public IFinInputText {
    RUNTIME_CLASS(FinInputText);

    // Between the field's edge and its text.
    static constexpr double GUTTER = 2;
    // The caret shows for the first half of each period.
    static constexpr double CARET_PERIOD = 1.2;
    static constexpr double CARET_SHOWN = 0.6;
    // A release this soon after the last counted one is a double click.
    static constexpr int32_t DOUBLE_CLICK_MS = 500;

    explicit FinInputText(double x = 0, double y = 0, double fieldWidth = 0,
                          const std::optional<std::string>& text = std::nullopt, int32_t size = 8,
                          uint32_t textColor = 0xFF000000, uint32_t backgroundColor = 0xFFFFFFFF,
                          bool embeddedFont = true, const runtime::Ref<FinInputTextManager>& manager = nullptr);
    ~FinInputText() override;

    // ---- framework hooks
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    // Down: the border, background, selection boxes and caret, which the field draws.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    double set_x(double value) override;
    double set_y(double value) override;
    uint32_t set_color(uint32_t value) override;
    math::FinRect* set_clipRect(const runtime::Ref<math::FinRect>& rect) override;
    double set_fieldWidth(double value) override;
    std::optional<std::string> set_text(const std::optional<std::string>& value) override;
    int32_t set_size(int32_t value) override;
    std::optional<std::string> set_font(const std::optional<std::string>& value) override;
    std::optional<std::string> set_systemFont(const std::optional<std::string>& value) override;
    void regenGraphic() override;
    void applyFormats(heron::text::TextFormat& target, bool useBorderColor = false) override;

    // ---- focus (also through the manager)
    void startFocus() override;
    void endFocus() override;
    void dispatchTypingAction(const TypingAction& action) override;
    [[nodiscard]] bool get_editable() const override { return editable; }

    // ---- properties
    bool set_background(bool value);
    uint32_t set_backgroundColor(uint32_t value);
    uint32_t set_caretColor(uint32_t value);
    int32_t set_scrollH(int32_t value);
    int32_t set_scrollV(int32_t value);
    [[nodiscard]] int32_t get_selectionBeginIndex() const { return std::min(_selectionIndex, _caretIndex); }
    [[nodiscard]] int32_t get_selectionEndIndex() const { return std::max(_selectionIndex, _caretIndex); }

    // ---- selection
    // Neither index is tested against the text.
    void setSelection(int32_t selectionIndex, int32_t caretIndex);
    void updateSelection(bool keepScroll = false);
    void restartCaretTimer() { _caretTimer = 0; }

    // ---- text geometry, in the field's coordinates
    [[nodiscard]] double getCaretOffsetX();
    [[nodiscard]] double getLineY(int32_t line);
    [[nodiscard]] double getScrollVOffset();
    [[nodiscard]] int32_t getLineIndexOfChar(int32_t character);
    // Null outside the text.
    [[nodiscard]] runtime::Ref<heron::geom::Rectangle> getCharBoundaries(int32_t character);
    [[nodiscard]] bool isCaretLineVisible();
    // The text's rectangle in window pixels, where the system shows its text-entry help.
    [[nodiscard]] runtime::Ref<wren::math::Rectangle> getWrenBounds(FinCamera* camera);

    // ---- the extra sprites
    void regenBackground();
    void updateBackgroundPosition();
    void updateCaretSize();
    void updateCaretPosition();
    void updateSelectionBoxes();
    void updateSelectionSprites();
    void updateSpritePositions();
    void clipSprite(FinSprite* sprite, bool border = false);
    void drawSprite(FinSprite* sprite);

    // ---- editing
    void addText(const std::string& newText);
    [[nodiscard]] std::string filterText(const std::string& newText);
    void replaceSelectedText(const std::optional<std::string>& newText);
    void replaceText(int32_t start, int32_t end, const std::optional<std::string>& newText);
    void moveCursor(const MoveCursorAction& type, bool shiftKey);
    void runCommand(const TypingCommand& command);

    // ---- pointer
    bool updateMouseInput(double elapsed);
    // There is no touch input on this target.
    bool updateTouchInput(double) { return false; }
    bool checkPointerOverlap(input::FinPointer& pointer);
    [[nodiscard]] runtime::Ref<math::FinPoint> getRelativePosition(input::FinPointer& pointer);
    [[nodiscard]] int32_t getCharAtPosition(double x, double y);
    [[nodiscard]] int32_t getCharIndexOnDifferentLine(int32_t character, int32_t line);
    void updatePointerPress(input::FinPointer& pointer);
    void updatePointerMove(input::FinPointer& pointer);
    void updatePointerDrag(input::FinPointer& pointer, double elapsed);
    void updatePointerRelease(input::FinPointer& pointer);
    void updatePointerDoublePress(input::FinPointer& pointer);

    // The manager made at start-up; by name only a manager is taken.
    static runtime::Ref<FinInputTextManager> globalManager;
    // What separates words for the word moves and the double click.
    static const std::vector<std::u16string> DELIMITERS;

    bool background = false;
    uint32_t backgroundColor = 0xFFFFFFFF;
    uint32_t caretColor = 0;
    int32_t caretWidth = 1;
    bool editable = true;
    uint32_t fieldBorderColor = 0xFF000000;
    int32_t fieldBorderThickness = 1;
    FinInputTextFilterMode filterMode;
    int32_t forceCase = 0;
    bool hasFocus = false;
    bool mouseWheelEnabled = true;
    runtime::Ref<util::_FinSignal::FinSignal1> onEnter;
    runtime::Ref<util::_FinSignal::FinSignal1> onFocusChange;
    runtime::Ref<util::_FinSignal::FinSignal2> onScrollChange;
    runtime::Ref<util::_FinSignal::FinSignal2> onTextChange;
    bool selectable = true;
    uint32_t selectedTextColor = 0xFFFFFFFF;
    uint32_t selectionColor = 0xFF000000;
    bool useSelectedTextFormat = true;
    runtime::Ref<FinInputTextManager> manager;
    runtime::Ref<FinSprite> _backgroundSprite;
    runtime::Ref<FinSprite> _caret;
    int32_t _caretIndex = -1;
    double _caretTimer = 0;
    runtime::Ref<FinSprite> _fieldBorderSprite;
    bool _justGainedFocus = false;
    runtime::Ref<FinCamera> _pointerCamera;
    bool _regenBackground = false;
    bool _regenCaretSize = false;
    runtime::Nullable<std::vector<runtime::Ref<FinSprite>>> _selectionBoxes;
    runtime::Ref<heron::text::TextFormat> _selectionFormat;
    int32_t _selectionIndex = -1;
    int32_t _lastPressTime = 0;
    double _scrollVCounter = 0;
    bool _mouseDown = false;

private:
    [[nodiscard]] int32_t textLength_() const;
    [[nodiscard]] bool isDelimiter_(int32_t index) const;
    // The caret's line as the moves see it: the last line at the end of the text.
    [[nodiscard]] int32_t caretLine_();
    [[nodiscard]] double lineHeight_(int32_t line);
    // Reused by the geometry queries: a character's box, without a new rectangle each time.
    bool charBox_(int32_t character, heron::geom::Rectangle& box);
    void dispatchScrollChange_();
    runtime::Ref<heron::geom::Rectangle> box_;
    runtime::Ref<heron::geom::Rectangle> box2_;
};

}  // namespace finch::text
