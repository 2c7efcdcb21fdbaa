#include "finch/text/FinInputText.h"

#include <algorithm>
#include <cmath>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/math/FinPoint.h"
#include "finch/math/FinRect.h"
#include "finch/system/scaleModes/BaseScaleMode.h"
#include "finch/text/FinInputTextManager.h"
#include "finch/text/FinTextAlign.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/display/Stage.h"
#include "heron/geom/Rectangle.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "runtime/Utf.h"
#include "wren/math/Rectangle.h"
#include "wren/ui/Window.h"

namespace finch::text {

using heron::text::TextFormat;
using math::FinPoint;
using math::FinRect;
using runtime::Ref;
using util::FinDestroyUtil;
using util::_FinSignal::FinSignal1;
using util::_FinSignal::FinSignal2;

Ref<FinInputTextManager> FinInputText::globalManager;

const std::vector<std::u16string> FinInputText::DELIMITERS = {u"\n", u".", u"!", u"?", u",", u" ", u";",
                                                              u":",  u"(", u")", u"-", u"_", u"/"};

namespace {

uint32_t inputTextAlphaOf(uint32_t color) { return color >> 24; }

// A sprite the input text makes to draw a part of itself: new, so it closes no loop, but it nests
// one link below the text.
Ref<FinSprite> partSprite(const FinInputText& text) {
    Ref<FinSprite> sprite = runtime::make<FinSprite>(0, 0);
    runtime::admitLink(&text, sprite.get(), runtime::LinkKind::Unlisted, "An input text cannot draw what holds it.");
    return sprite;
}

}  // namespace

FinInputText::FinInputText(double nx, double ny, double nfieldWidth, const std::optional<std::string>& ntext,
                           int32_t size, uint32_t textColor, uint32_t nbackgroundColor, bool embeddedFont,
                           const Ref<FinInputTextManager>& nmanager)
    : FinText(nx, ny, nfieldWidth, ntext, size, embeddedFont) {
    filterMode = text::filterMode(FinInputTextFilterModeIndex::NONE);
    onTextChange = runtime::make<FinSignal2>();
    onScrollChange = runtime::make<FinSignal2>();
    onFocusChange = runtime::make<FinSignal1>();
    onEnter = runtime::make<FinSignal1>();
    _selectionFormat = runtime::make<TextFormat>();
    _selectionBoxes.emplace();
    box_ = runtime::make<heron::geom::Rectangle>();
    box2_ = runtime::make<heron::geom::Rectangle>();
    // The framework text's construction set the font and the field width, which raise both
    // flags here; its own calls cannot reach this class's setters yet.
    _regenBackground = true;
    _regenCaretSize = true;

    if (!ntext || ntext->empty()) {
        // The framework text shows an empty text as one space; an input text holds nothing.
        textField->set_text(std::u16string());
        _regen = true;
    }
    if (nbackgroundColor != backgroundColor) {
        backgroundColor = nbackgroundColor;
        _regenBackground = true;
    }
    if (textField->get_multiline()) textField->set_multiline(false);
    set_wordWrap(false);
    textField->set_type(1);
    _selectionFormat->color = static_cast<int32_t>(selectedTextColor & 0xFFFFFF);

    _caret = partSprite(*this);
    _caret->makeGraphic(1, 1);
    _caret->set_visible(false);
    updateCaretSize();
    updateCaretPosition();
    set_color(textColor);
    if (nbackgroundColor != 0) set_background(true);

    manager = nmanager ? nmanager : globalManager;
    if (manager) manager->registerInputText(this);
}

FinInputText::~FinInputText() = default;

// ---- small helpers

int32_t FinInputText::textLength_() const { return textField ? static_cast<int32_t>(textField->get_text().size()) : 0; }

bool FinInputText::isDelimiter_(int32_t index) const {
    const std::u16string& s = textField->get_text();
    if (index < 0 || index >= static_cast<int32_t>(s.size())) return false;
    const char16_t c = s[static_cast<size_t>(index)];
    for (const std::u16string& d : DELIMITERS) {
        if (d.size() == 1 && d[0] == c) return true;
    }
    return false;
}

double FinInputText::lineHeight_(int32_t line) {
    textField->__updateLayout();
    return heron::text::_internal::TextEngine::at(textField->__textEngine->lineHeights, line);
}

bool FinInputText::charBox_(int32_t character, heron::geom::Rectangle& box) {
    return textField && textField->__getCharBoundaries(character, box);
}

void FinInputText::dispatchScrollChange_() {
    if (const Ref<FinSignal2> signal = onScrollChange) {
        signal->dispatch2(runtime::Value(textField->get_scrollH()), runtime::Value(textField->get_scrollV()));
    }
}

// ---- property setters and overrides

bool FinInputText::set_background(bool value) {
    if (value == background) return value;
    if (value) {
        if (!_backgroundSprite) _backgroundSprite = partSprite(*this);
        if (!_fieldBorderSprite) _fieldBorderSprite = partSprite(*this);
        background = value;
        _regenBackground = true;
    } else {
        background = value;
        _backgroundSprite = FinDestroyUtil::destroy(_backgroundSprite);
        _fieldBorderSprite = FinDestroyUtil::destroy(_fieldBorderSprite);
    }
    return value;
}

uint32_t FinInputText::set_backgroundColor(uint32_t value) {
    if (value != backgroundColor) {
        backgroundColor = value;
        _regenBackground = true;
    }
    return value;
}

uint32_t FinInputText::set_caretColor(uint32_t value) {
    if (value != caretColor) {
        caretColor = value;
        if (_caret) _caret->set_color(value);
    }
    return value;
}

uint32_t FinInputText::set_color(uint32_t value) {
    if (value == color) return value;
    FinText::set_color(value);
    set_caretColor(value);
    return value;
}

double FinInputText::set_fieldWidth(double value) {
    if (value != get_fieldWidth()) {
        FinText::set_fieldWidth(value);
        _regenBackground = true;
    }
    return value;
}

int32_t FinInputText::set_size(int32_t value) {
    if (!_defaultFormat || value != _defaultFormat->size.value_or(0)) {
        FinText::set_size(value);
        _regenBackground = true;
        _regenCaretSize = true;
    }
    return value;
}

std::optional<std::string> FinInputText::set_font(const std::optional<std::string>& value) {
    if (value != _font) {
        FinText::set_font(value);
        _regenBackground = true;
        _regenCaretSize = true;
    }
    return value;
}

std::optional<std::string> FinInputText::set_systemFont(const std::optional<std::string>& value) {
    if (!_defaultFormat || value != _defaultFormat->font) {
        FinText::set_systemFont(value);
        _regenBackground = true;
        _regenCaretSize = true;
    }
    return value;
}

std::optional<std::string> FinInputText::set_text(const std::optional<std::string>& value) {
    if (value.value_or(std::string()) == text) return value;
    FinText::set_text(value);
    if (textField) {
        const int32_t length = textLength_();
        if (hasFocus) {
            _selectionIndex = std::min(_selectionIndex, length);
            _caretIndex = std::min(_caretIndex, length);
        } else {
            _selectionIndex = 0;
            _caretIndex = 0;
        }
        updateSelection();
        if (hasFocus) restartCaretTimer();
    }
    if (get_autoSize() || _autoHeight) _regenBackground = true;
    return value;
}

double FinInputText::set_x(double value) {
    if (value != x) {
        FinText::set_x(value);
        updateBackgroundPosition();
        updateCaretPosition();
        updateSelectionBoxes();
    }
    return value;
}

double FinInputText::set_y(double value) {
    if (value != y) {
        FinText::set_y(value);
        updateBackgroundPosition();
        updateCaretPosition();
        updateSelectionBoxes();
    }
    return value;
}

math::FinRect* FinInputText::set_clipRect(const Ref<FinRect>& rect) {
    FinText::set_clipRect(rect);
    clipSprite(_backgroundSprite.get());
    clipSprite(_fieldBorderSprite.get(), true);
    clipSprite(_caret.get());
    if (_selectionBoxes) {
        for (const Ref<FinSprite>& box : *_selectionBoxes) clipSprite(box.get());
    }
    return rect.get();
}

int32_t FinInputText::set_scrollH(int32_t value) {
    if (textField && textField->get_scrollH() != value) {
        textField->set_scrollH(value);
        _regen = true;
    }
    return value;
}

int32_t FinInputText::set_scrollV(int32_t value) {
    if (textField && (textField->get_scrollV() != value || textField->get_scrollV() == 0)) {
        textField->set_scrollV(value);
        _regen = true;
    }
    return value;
}

// ---- focus

void FinInputText::startFocus() {
    if (hasFocus) return;
    const Ref<FinInputText> keep(this);
    hasFocus = true;
    if (heron::display::Stage* stage = FinG::get_stage()) {
        if (wren::ui::Window* window = stage->window.get()) window->setTextInputRect(getWrenBounds(_pointerCamera.get()));
    }
    if (manager) manager->setFocus(this);
    if (_caretIndex < 0) {
        _caretIndex = _selectionIndex = textLength_();
        updateSelection(true);
    }
    restartCaretTimer();
    _justGainedFocus = true;
    if (const Ref<FinSignal1> signal = onFocusChange) signal->dispatch1(runtime::Value(true));
}

void FinInputText::endFocus() {
    if (!hasFocus) return;
    const Ref<FinInputText> keep(this);
    hasFocus = false;
    if (manager && manager->focus.get() == static_cast<runtime::Object*>(this)) manager->setFocus(nullptr);
    if (_selectionIndex != _caretIndex) {
        _selectionIndex = _caretIndex;
        updateSelection(true);
    }
    if (const Ref<FinSignal1> signal = onFocusChange) signal->dispatch1(runtime::Value(false));
}

Ref<wren::math::Rectangle> FinInputText::getWrenBounds(FinCamera* camera) {
    if (!camera) camera = FinG::camera.get();
    const Ref<FinRect> r = getScreenBounds(nullptr, camera);
    double nx = r->x, ny = r->y, nwidth = r->width, nheight = r->height;
    if (camera) {
        const double scaleX = FinG::scaleMode ? FinG::scaleMode->scale->x : 1;
        const double scaleY = FinG::scaleMode ? FinG::scaleMode->scale->y : 1;
        FinGame* game = FinG::game.get();
        nx = r->x * camera->totalScaleX - (camera->scaleX - camera->initialZoom) * (camera->width * 0.5) * scaleX +
             (game ? game->get_x() : 0);
        ny = r->y * camera->totalScaleY - (camera->scaleY - camera->initialZoom) * (camera->height * 0.5) * scaleY +
             (game ? game->get_y() : 0);
        nwidth = r->width * camera->totalScaleX;
        nheight = r->height * camera->totalScaleY;
    }
    r->put();
    return runtime::make<wren::math::Rectangle>(nx, ny, nwidth, nheight);
}

// ---- selection

void FinInputText::setSelection(int32_t selectionIndex, int32_t caretIndex) {
    _selectionIndex = selectionIndex;
    _caretIndex = caretIndex;
    if (textField) updateSelection();
}

void FinInputText::updateSelection(bool keepScroll) {
    if (!textField) return;
    const int32_t oldH = textField->get_scrollH();
    const int32_t oldV = textField->get_scrollV();
    textField->setSelection(_selectionIndex, _caretIndex);
    _regen = true;
    if (keepScroll) {
        set_scrollH(oldH);
        set_scrollV(oldV);
    } else if (textField->get_scrollH() != oldH || textField->get_scrollV() != oldV) {
        dispatchScrollChange_();
    }
}

// ---- text geometry

double FinInputText::getLineY(int32_t line) {
    if (line <= 0) return 0;
    // Lines past the last have no height: a line by name is counted no further than the lines laid out.
    textField->__updateLayout();
    const auto laidOut = static_cast<int64_t>(textField->__textEngine->lineHeights.size());
    const auto counted = static_cast<int32_t>(std::min<int64_t>(line, laidOut));
    double sum = 0;
    for (int32_t i = 0; i < counted; ++i) sum += lineHeight_(i);
    return sum;
}

double FinInputText::getScrollVOffset() {
    double sum = 0;
    const int32_t scrollV = textField->get_scrollV();
    for (int32_t i = 0; i <= scrollV - 2; ++i) sum += lineHeight_(i);
    return sum;
}

int32_t FinInputText::getLineIndexOfChar(int32_t character) {
    if (character == textLength_()) return textField->get_numLines() - 1;
    return textField->getLineIndexOfChar(character);
}

Ref<heron::geom::Rectangle> FinInputText::getCharBoundaries(int32_t character) {
    return textField ? textField->getCharBoundaries(character) : nullptr;
}

double FinInputText::getCaretOffsetX() {
    if (!_defaultFormat->align) return GUTTER;
    const std::string align = FinTextAlign::fromHeron(runtime::Value(*_defaultFormat->align));
    if (align == FinTextAlign::CENTER) return get_width() * 0.5;
    if (align == FinTextAlign::RIGHT) return get_width() - GUTTER;
    return GUTTER;
}

bool FinInputText::isCaretLineVisible() {
    if (textLength_() == 0) return true;
    const int32_t line = getLineIndexOfChar(_caretIndex);
    return line >= textField->get_scrollV() - 1 && line <= textField->get_bottomScrollV() - 1;
}

// ---- regeneration

void FinInputText::regenGraphic() {
    const bool regen = _regen;
    FinText::regenGraphic();
    if (_regenCaretSize) updateCaretSize();
    if (regen) {
        updateCaretPosition();
        updateSelectionBoxes();
    }
    if (_regenBackground) regenBackground();
}

void FinInputText::applyFormats(TextFormat& target, bool useBorderColor) {
    const int32_t oldH = textField->get_scrollH();
    const int32_t oldV = textField->get_scrollV();
    FinText::applyFormats(target, useBorderColor);
    if (!useBorderColor && useSelectedTextFormat && _selectionIndex != _caretIndex) {
        // A double click can leave the anchor before the text, and a selection set by hand may
        // reach past it: the format goes on the characters that exist.
        const int32_t length = textLength_();
        const int32_t begin = std::clamp(get_selectionBeginIndex(), 0, length);
        const int32_t end = std::clamp(get_selectionEndIndex(), 0, length);
        if (begin < end) textField->setTextFormat(_selectionFormat, begin, end);
    }
    textField->set_scrollH(oldH);
    textField->set_scrollV(oldV);
}

// ---- the caret

void FinInputText::updateCaretSize() {
    if (!_caret) return;
    _regenCaretSize = false;
    const double h = textLength_() == 0 ? get_height() - 4 : lineHeight_(0);
    // A caret of no height would be an empty bitmap; it has nothing to show either way.
    _caret->makeGraphic(caretWidth, std::max(1, runtime::toInt32(h)));
    clipSprite(_caret.get());
}

void FinInputText::updateCaretPosition() {
    if (!textField || !_caret) return;
    const double scroll = textField->get_scrollH();
    if (textLength_() == 0) {
        _caret->setPosition(x + getCaretOffsetX(), y + GUTTER);
    } else if (charBox_(_caretIndex - 1, *box_)) {
        _caret->setPosition(x + box_->x + box_->width - scroll, y + box_->y - getScrollVOffset());
    } else if (charBox_(_caretIndex, *box_)) {
        _caret->setPosition(x + box_->x - scroll, y + box_->y - getScrollVOffset());
    } else {
        _caret->setPosition(x + getCaretOffsetX(),
                            y + GUTTER + getLineY(getLineIndexOfChar(_caretIndex)) - getScrollVOffset());
    }
    clipSprite(_caret.get());
}

void FinInputText::update(double elapsed) {
    // A signal's listener may drop the last reference to the text.
    const Ref<FinInputText> keep(this);
    FinText::update(elapsed);
    if (!_caret) return;
    _caretTimer += elapsed;
    _caret->set_visible(std::fmod(_caretTimer, CARET_PERIOD) < CARET_SHOWN && hasFocus && editable &&
                        _selectionIndex == _caretIndex && isCaretLineVisible());
    if (visible) {
        updateMouseInput(elapsed);
        if (!textField) return;
    }
    _justGainedFocus = false;
}

// ---- selection boxes

void FinInputText::updateSelectionBoxes() {
    if (!textField || !_selectionBoxes) return;
    std::vector<Ref<FinSprite>>& boxes = *_selectionBoxes;
    const int32_t scrollV = textField->get_scrollV();
    const int32_t bottom = textField->get_bottomScrollV();
    const int32_t visibleLines = bottom - scrollV + 1;
    while (static_cast<int32_t>(boxes.size()) > std::max(visibleLines, 0)) {
        const Ref<FinSprite> last = boxes.back();
        boxes.pop_back();
        FinDestroyUtil::destroy(last);
    }
    if (_selectionIndex == _caretIndex) {
        for (const Ref<FinSprite>& box : boxes) {
            if (box) box->set_visible(false);
        }
        return;
    }
    const int32_t begin = get_selectionBeginIndex();
    const int32_t end = get_selectionEndIndex();
    const int32_t beginLine = getLineIndexOfChar(begin);
    const int32_t endLine = getLineIndexOfChar(end);
    const double yOffset = getScrollVOffset();
    const double scroll = textField->get_scrollH();
    for (int32_t line = scrollV - 1; line <= bottom - 1; ++line) {
        const auto index = static_cast<size_t>(line - (scrollV - 1));
        FinSprite* box = index < boxes.size() ? boxes[index].get() : nullptr;
        if (line < beginLine || line > endLine) {
            if (box) box->set_visible(false);
            continue;
        }
        const int32_t lineStart = textField->getLineOffset(line);
        const int32_t lineEnd = lineStart + textField->getLineLength(line);
        const int32_t start = std::max(lineStart, begin);
        const int32_t stop = std::min(lineEnd, end);
        const bool hasStart = charBox_(start, *box_);
        bool hasEnd = charBox_(stop - 1, *box2_);
        if (!hasEnd && stop > start) hasEnd = charBox_(stop - 2, *box2_);
        if (!hasStart || !hasEnd || std::abs(box_->y - box2_->y) > 0.0000001) {
            if (box) box->set_visible(false);
            continue;
        }
        const Ref<FinRect> r = FinRect::fromPool(box_->x - scroll, box_->y - yOffset,
                                                 box2_->x + box2_->width - box_->x, box_->height);
        const Ref<FinRect> bounds = FinRect::fromPool(0, 0, width, height);
        r->clipTo(*bounds);
        bounds->put();
        const int32_t boxWidth = runtime::toInt32(r->width);
        const int32_t boxHeight = runtime::toInt32(r->height);
        if (boxWidth < 1 || boxHeight < 1) {
            // Clipped away: a bitmap of no area would show nothing anyway.
            if (box) box->set_visible(false);
            r->put();
            continue;
        }
        if (!box) {
            if (boxes.size() <= index) boxes.resize(index + 1);
            boxes[index] = partSprite(*this);
            box = boxes[index].get();
            box->set_color(selectionColor);
        }
        box->setPosition(x + r->x, y + r->y);
        box->makeGraphic(boxWidth, boxHeight);
        clipSprite(box);
        box->set_visible(true);
        r->put();
    }
}

void FinInputText::updateSelectionSprites() {
    updateCaretPosition();
    updateSelectionBoxes();
}

void FinInputText::updateSpritePositions() {
    updateBackgroundPosition();
    updateCaretPosition();
    updateSelectionBoxes();
}

// ---- background and border

void FinInputText::regenBackground() {
    if (!background) return;
    _regenBackground = false;
    const int32_t t = fieldBorderThickness;
    const int32_t fieldWidth = runtime::toInt32(get_fieldWidth());
    const int32_t fieldHeight = runtime::toInt32(get_fieldHeight());
    if (_fieldBorderSprite) {
        if (t > 0) {
            // The border wraps as the field's ints do: a size past what a picture takes is then
            // refused where the picture is made.
            const int32_t around = 2 * t;
            _fieldBorderSprite->makeGraphic(fieldWidth + around, fieldHeight + around,
                                            fieldBorderColor);
            _fieldBorderSprite->set_visible(true);
        } else {
            _fieldBorderSprite->set_visible(false);
        }
    }
    if (_backgroundSprite) {
        if (inputTextAlphaOf(backgroundColor) != 0) {
            _backgroundSprite->makeGraphic(fieldWidth, fieldHeight, backgroundColor);
            _backgroundSprite->set_visible(true);
        } else {
            _backgroundSprite->set_visible(false);
        }
    }
    updateBackgroundPosition();
}

void FinInputText::updateBackgroundPosition() {
    if (!background) return;
    const double t = fieldBorderThickness;
    if (_fieldBorderSprite) _fieldBorderSprite->setPosition(x - t, y - t);
    if (_backgroundSprite) _backgroundSprite->setPosition(x, y);
    clipSprite(_fieldBorderSprite.get(), true);
    clipSprite(_backgroundSprite.get());
}

// ---- clipping and drawing

void FinInputText::clipSprite(FinSprite* sprite, bool border) {
    if (!sprite) return;
    Ref<FinRect> rect = sprite->clipRect ? sprite->clipRect : FinRect::fromPool();
    rect->set(0, 0, sprite->width, sprite->height);
    const double t = fieldBorderThickness;
    const Ref<FinRect> area = border ? FinRect::fromPool(-t, -t, width + 2 * t, height + 2 * t)
                                     : FinRect::fromPool(0, 0, width, height);
    if (clipRect) area->clipTo(*clipRect);
    area->x += x - sprite->x;
    area->y += y - sprite->y;
    rect->clipTo(*area);
    sprite->set_clipRect(rect);
    area->put();
}

void FinInputText::drawSprite(FinSprite* sprite) {
    if (!sprite || !sprite->visible) return;
    sprite->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    sprite->set_cameras(getCameras());
    sprite->draw();
}

void FinInputText::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinText::followedLinks_(way, links);
    if (way != runtime::LinkWay::Down) return;
    links.add(_fieldBorderSprite);
    links.add(_backgroundSprite);
    if (_selectionBoxes) links.addAll(*_selectionBoxes);
    links.add(_caret);
}

void FinInputText::draw() {
    regenGraphic();
    drawSprite(_fieldBorderSprite.get());
    drawSprite(_backgroundSprite.get());
    if (_selectionBoxes) {
        for (const Ref<FinSprite>& box : *_selectionBoxes) drawSprite(box.get());
    }
    FinText::draw();
    drawSprite(_caret.get());
}

void FinInputText::destroy() {
    const Ref<FinInputText> keep(this);
    endFocus();
    if (manager) manager->unregisterInputText(this);
    onEnter = FinDestroyUtil::destroy(onEnter);
    onFocusChange = FinDestroyUtil::destroy(onFocusChange);
    onScrollChange = FinDestroyUtil::destroy(onScrollChange);
    onTextChange = FinDestroyUtil::destroy(onTextChange);
    _backgroundSprite = FinDestroyUtil::destroy(_backgroundSprite);
    _caret = FinDestroyUtil::destroy(_caret);
    _fieldBorderSprite = FinDestroyUtil::destroy(_fieldBorderSprite);
    _pointerCamera = nullptr;
    if (_selectionBoxes) {
        while (!_selectionBoxes->empty()) {
            const Ref<FinSprite> box = _selectionBoxes->back();
            _selectionBoxes->pop_back();
            FinDestroyUtil::destroy(box);
        }
        _selectionBoxes.reset();
    }
    _selectionFormat = nullptr;
    FinText::destroy();
}

}  // namespace finch::text

RUNTIME_REGISTER_CLASS(finch::text::FinInputText, "finch.text.FinInputText", finch::text::FinText) {
    using finch::text::FinInputText;
    using finch::text::FinInputTextManager;
    using runtime::Args;
    using runtime::Value;
    using OptString = std::optional<std::string>;
    c.field("background", &FinInputText::background).property("background", nullptr, &FinInputText::set_background);
    c.field("backgroundColor", &FinInputText::backgroundColor)
        .property("backgroundColor", nullptr, &FinInputText::set_backgroundColor);
    c.field("caretColor", &FinInputText::caretColor).property("caretColor", nullptr, &FinInputText::set_caretColor);
    c.field("caretWidth", &FinInputText::caretWidth).field("editable", &FinInputText::editable);
    c.field("fieldBorderColor", &FinInputText::fieldBorderColor);
    c.field("fieldBorderThickness", &FinInputText::fieldBorderThickness);
    c.field("filterMode", &FinInputText::filterMode).enumeration("filterMode", finch::text::finInputTextFilterModeEnum);
    c.field("forceCase", &FinInputText::forceCase);
    c.field("hasFocus", &FinInputText::hasFocus).field("mouseWheelEnabled", &FinInputText::mouseWheelEnabled);
    c.field("onEnter", &FinInputText::onEnter).field("onFocusChange", &FinInputText::onFocusChange);
    c.field("onScrollChange", &FinInputText::onScrollChange).field("onTextChange", &FinInputText::onTextChange);
    c.field("selectable", &FinInputText::selectable).field("selectedTextColor", &FinInputText::selectedTextColor);
    c.field("selectionColor", &FinInputText::selectionColor);
    c.field("useSelectedTextFormat", &FinInputText::useSelectedTextFormat);
    c.field("manager", &FinInputText::manager);
    c.field("_backgroundSprite", &FinInputText::_backgroundSprite).field("_caret", &FinInputText::_caret);
    c.field("_caretIndex", &FinInputText::_caretIndex).field("_caretTimer", &FinInputText::_caretTimer);
    c.field("_fieldBorderSprite", &FinInputText::_fieldBorderSprite);
    c.field("_justGainedFocus", &FinInputText::_justGainedFocus).field("_pointerCamera", &FinInputText::_pointerCamera);
    c.field("_regenBackground", &FinInputText::_regenBackground).field("_regenCaretSize", &FinInputText::_regenCaretSize);
    c.field("_selectionBoxes", &FinInputText::_selectionBoxes).field("_selectionFormat", &FinInputText::_selectionFormat);
    c.field("_selectionIndex", &FinInputText::_selectionIndex).field("_lastPressTime", &FinInputText::_lastPressTime);
    c.field("_scrollVCounter", &FinInputText::_scrollVCounter).field("_mouseDown", &FinInputText::_mouseDown);
    c.property("scrollH", nullptr, &FinInputText::set_scrollH);
    c.property("scrollV", nullptr, &FinInputText::set_scrollV);
    c.property("selectionBeginIndex", &FinInputText::get_selectionBeginIndex, nullptr);
    c.property("selectionEndIndex", &FinInputText::get_selectionEndIndex, nullptr);
    c.staticField(
        "globalManager", [] { return Value(FinInputText::globalManager); },
        // Only a manager is taken; anything else clears it.
        [](const Value& v) { FinInputText::globalManager = v.as<FinInputTextManager>(); });
    c.staticField("DELIMITERS", [] {
        std::vector<Value> items;
        for (const std::u16string& d : FinInputText::DELIMITERS) items.emplace_back(runtime::utf::toUtf8(d));
        return Value::array(std::move(items));
    });
    c.method("startFocus", &FinInputText::startFocus).method("endFocus", &FinInputText::endFocus);
    c.method("setSelection", &FinInputText::setSelection);
    c.method("updateSelection", 1, [](FinInputText& t, Args a) {
        t.updateSelection(runtime::argOr(a, 0, false));
        return Value();
    });
    c.method("restartCaretTimer", &FinInputText::restartCaretTimer);
    // Each leaves a null action, direction or command alone.
    c.method("dispatchTypingAction", &FinInputText::dispatchTypingAction, runtime::mayBeNull<0>);
    c.method("addText", &FinInputText::addText).method("filterText", &FinInputText::filterText);
    c.method("replaceSelectedText", &FinInputText::replaceSelectedText);
    c.method("replaceText", &FinInputText::replaceText);
    c.method("moveCursor", &FinInputText::moveCursor, runtime::mayBeNull<0>);
    c.method("runCommand", &FinInputText::runCommand, runtime::mayBeNull<0>);
    c.method("getCharAtPosition", &FinInputText::getCharAtPosition);
    c.method("getCharIndexOnDifferentLine", &FinInputText::getCharIndexOnDifferentLine);
    c.method("getCaretOffsetX", &FinInputText::getCaretOffsetX).method("getLineY", &FinInputText::getLineY);
    c.method("getScrollVOffset", &FinInputText::getScrollVOffset);
    c.method("getLineIndexOfChar", &FinInputText::getLineIndexOfChar);
    c.method("getCharBoundaries", &FinInputText::getCharBoundaries);
    c.method("isCaretLineVisible", &FinInputText::isCaretLineVisible);
    c.method("regenBackground", &FinInputText::regenBackground);
    c.method("updateBackgroundPosition", &FinInputText::updateBackgroundPosition);
    c.method("updateCaretSize", &FinInputText::updateCaretSize);
    c.method("updateCaretPosition", &FinInputText::updateCaretPosition);
    c.method("updateSelectionBoxes", &FinInputText::updateSelectionBoxes);
    c.method("updateSelectionSprites", &FinInputText::updateSelectionSprites);
    c.method("updateSpritePositions", &FinInputText::updateSpritePositions);
    c.method("updateMouseInput", &FinInputText::updateMouseInput);
    c.method("updateTouchInput", &FinInputText::updateTouchInput);
    c.constructor([](Args a) {
        return runtime::make<FinInputText>(
            runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0), runtime::argOr(a, 2, 0.0), runtime::arg<OptString>(a, 3),
            runtime::argOr(a, 4, 8), runtime::argOr(a, 5, 0xFF000000u), runtime::argOr(a, 6, 0xFFFFFFFFu),
            runtime::argOr(a, 7, true), runtime::argOr<runtime::Ref<FinInputTextManager>>(a, 8, nullptr));
    });
}
