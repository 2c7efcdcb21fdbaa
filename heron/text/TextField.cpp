#include "heron/text/TextField.h"

#include <cmath>

#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/Stage.h"
#include "heron/events/TextEvent.h"
#include "heron/geom/Matrix.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"
#include "runtime/Utf.h"
#include "wren/app/Application.h"
#include "wren/system/System.h"

namespace heron::text {

using runtime::Ref;
using runtime::Value;
using _internal::TextEngine;
using _internal::TextFormatRange;
using _internal::TextLayoutGroup;

Ref<TextFormat> TextField::__defaultTextFormat;

namespace {
namespace text_field_detail {

template <class Event>
events::EventListener handler(TextField* field, void (TextField::*method)(Event&)) {
    // A listener ahead of these in a pass of the field's own may let the field go.
    return events::EventListener::reaching(field, [method](TextField& f, events::Event& e) {
        if (auto* typed = dynamic_cast<Event*>(&e)) (f.*method)(*typed);
    });
}

std::optional<std::u16string> toUtf16(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return runtime::utf::toUtf16(v.toString());
}


}  // namespace text_field_detail
}  // namespace

namespace tfd = text_field_detail;

RUNTIME_REGISTER_CLASS(TextField, "heron.text.TextField", display::InteractiveObject) {
    using runtime::Args;
    using runtime::arg;
    c.field("condenseWhite", &TextField::condenseWhite)
        .field("__caretIndex", &TextField::__caretIndex)
        .field("__selectionIndex", &TextField::__selectionIndex)
        .field("__dirty", &TextField::__dirty)
        .field("__displayAsPassword", &TextField::__displayAsPassword)
        .field("__layoutDirty", &TextField::__layoutDirty)
        .field("__mouseWheelEnabled", &TextField::__mouseWheelEnabled)
        .field("__offsetX", &TextField::__offsetX)
        .field("__offsetY", &TextField::__offsetY)
        .field("__styleSheet", &TextField::__styleSheet)
        .field("__textEngine", &TextField::__textEngine)
        .field("__textFormat", &TextField::__textFormat)
        .field("__wordSelection", &TextField::__wordSelection)
        .field("__lineSelection", &TextField::__lineSelection)
        .field("__specialSelectionInitialIndex", &TextField::__specialSelectionInitialIndex)
        .field("__cursorTimer", &TextField::__cursorTimer)
        .field("__domRender", &TextField::__domRender)
        .field("__inputEnabled", &TextField::__inputEnabled)
        .field("__isHTML", &TextField::__isHTML)
        .field("__mouseScrollVCounter", &TextField::__mouseScrollVCounter)
        .field("__showCursor", &TextField::__showCursor)
        .field("__text", &TextField::__text)
        .field("__htmlText", &TextField::__htmlText)
        .field(
            "htmlText", [](TextField&) { return Value(); },
            [](TextField& f, const Value& v) { f.set_htmlText(tfd::toUtf16(v)); })
        // Written by name as properties, these run their accessors.
        .property("text", &TextField::get_text, &TextField::set_text)
        .property("type", &TextField::get_type, &TextField::set_type)
        .property("autoSize", &TextField::get_autoSize, &TextField::set_autoSize)
        .property("scrollH", &TextField::get_scrollH, &TextField::set_scrollH)
        .property("scrollV", &TextField::get_scrollV, &TextField::set_scrollV)
        .property("wordWrap", &TextField::get_wordWrap, &TextField::set_wordWrap)
        .property("selectable", &TextField::get_selectable, &TextField::set_selectable)
        .property("multiline", &TextField::get_multiline, &TextField::set_multiline)
        .property("defaultTextFormat", &TextField::get_defaultTextFormat, &TextField::set_defaultTextFormat)
        .staticField("__defaultTextFormat", &TextField::__defaultTextFormat)
        .constructor([](Args) { return runtime::make<TextField>(); });
}

const Ref<TextFormat>& TextField::defaultTextFormatInstance_() {
    if (!__defaultTextFormat) {
        __defaultTextFormat = runtime::make<TextFormat>(std::string("Times New Roman"), 12, 0x000000, false, false, false,
                                                        std::string(), std::string(), TextFormatAlign::LEFT, 0, 0, 0, 0);
        __defaultTextFormat->blockIndent = 0;
        __defaultTextFormat->bullet = false;
        __defaultTextFormat->letterSpacing = 0;
        __defaultTextFormat->kerning = false;
    }
    return __defaultTextFormat;
}

TextField::TextField() {
    __drawableType = display::DrawableType::TEXT_FIELD;
    __graphics = runtime::make<display::Graphics>(this);
    __textEngine = runtime::make<TextEngine>(this);
    __textFormat = defaultTextFormatInstance_()->clone();
    __textEngine->textFormatRanges.push_back(runtime::make<TextFormatRange>(__textFormat, 0, 0));
    using events::EventListener;
    addEventListener("mouseDown", tfd::handler(this, &TextField::this_onMouseDown));
    addEventListener("focusIn", EventListener::reaching(this, [](TextField& f, events::Event& e) { f.this_onFocusIn(&e); }));
    addEventListener("focusOut", tfd::handler(this, &TextField::this_onFocusOut));
    addEventListener("keyDown", tfd::handler(this, &TextField::this_onKeyDown));
    addEventListener("mouseWheel", tfd::handler(this, &TextField::this_onMouseWheel));
    // A drag's listeners sit on the stage, which may outlive the field.
    enterFrameListener_ = EventListener::reaching(this, [](TextField& f, events::Event& e) { f.this_onEnterFrame(e); });
    mouseMoveListener_ = EventListener::reaching(this, [](TextField& f, events::Event& e) { f.stage_onMouseMove(&e); });
    mouseUpListener_ = EventListener::reaching(this, [](TextField& f, events::Event& e) { f.stage_onMouseUp(e); });
    addedToStageListener_ = EventListener::reaching(this, [](TextField& f, events::Event& e) { f.this_onAddedToStage(&e); });
}

TextField::~TextField() {
    if (__cursorTimer) __cursorTimer->stop();
    if (__graphics) __graphics->__owner = nullptr;
    if (display::Stage* dragStage = dragStage_.get()) {
        dragStage->removeEventListener("enterFrame", enterFrameListener_);
        dragStage->removeEventListener("mouseMove", mouseMoveListener_);
        dragStage->removeEventListener("mouseUp", mouseUpListener_);
    }
    if (__textEngine) __textEngine->textField = nullptr;
    if (wren::ui::Window* window = inputWindow_.get()) {
        window->onTextInput->remove(runtime::Function<void(const std::string&)>::bind(this, &TextField::window_onTextInput));
        window->onKeyDown->remove(runtime::Function<void(int32_t, int32_t)>::bind(this, &TextField::window_onKeyDown));
    }
}

void TextField::markRedraw_() {
    __dirty = true;
    __setRenderDirty();
}

void TextField::__updateLayout() {
    if (!__layoutDirty) return;
    TextEngine& e = *__textEngine;
    const double oldWidth = e.width;
    e.update();
    if (e.autoSize != 2) {
        if (e.width != oldWidth) {
            if (e.autoSize == 0) {
                set_x(get_x() + (oldWidth - e.width) * 0.5);
            } else if (e.autoSize == 3) {
                set_x(get_x() + (oldWidth - e.width));
            }
        }
        e.getBounds();
    }
    __layoutDirty = false;
    setSelection(__selectionIndex, __caretIndex);
}

wren::ui::Window* TextField::stageWindow_() const {
    if (!stage || !wren::app::Application::current) return nullptr;
    for (const Ref<wren::ui::Window>& window : wren::app::Application::current->__windows) {
        if (window && window->stage.get() == stage) return window.get();
    }
    return nullptr;
}

bool TextField::isOpenableURL_(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool TextField::isFocused_() const { return stage && stage->get_focus() == this; }

// ---- properties

Ref<TextFormat> TextField::get_defaultTextFormat() { return __textFormat->clone(); }

Ref<TextFormat> TextField::set_defaultTextFormat(const Ref<TextFormat>& value) {
    if (value) __textFormat->__merge(*value);
    markLayout_();
    markRedraw_();
    return value;
}

std::optional<int32_t> TextField::set_autoSize(std::optional<int32_t> value) {
    if (value != __textEngine->autoSize) {
        markLayout_();
        markRedraw_();
    }
    __textEngine->autoSize = value;
    return value;
}

int32_t TextField::get_bottomScrollV() {
    __updateLayout();
    return __textEngine->get_bottomScrollV();
}

bool TextField::set_embedFonts(bool value) {
    __textEngine->embedFonts = value;
    return value;
}

int32_t TextField::get_maxScrollH() {
    __updateLayout();
    return __textEngine->maxScrollH;
}

int32_t TextField::get_maxScrollV() {
    __updateLayout();
    return __textEngine->get_maxScrollV();
}

bool TextField::set_multiline(bool value) {
    __textEngine->multiline = value;
    return value;
}

int32_t TextField::get_numLines() {
    __updateLayout();
    return __textEngine->numLines;
}

int32_t TextField::set_scrollH(int32_t value) {
    __updateLayout();
    value = std::max(std::min(value, __textEngine->maxScrollH), 0);
    if (value != __textEngine->scrollH) {
        markRedraw_();
        __textEngine->scrollH = value;
        auto event = runtime::make<events::Event>("scroll");
        dispatchEvent(*event);
    }
    return __textEngine->scrollH;
}

int32_t TextField::set_scrollV(int32_t value) {
    __updateLayout();
    value = std::max(std::min(value, __textEngine->get_maxScrollV()), 1);
    const int32_t current = __textEngine->get_scrollV();
    if (value != current || current == 0) {
        markRedraw_();
        __textEngine->set_scrollV(value);
        auto event = runtime::make<events::Event>("scroll");
        dispatchEvent(*event);
    }
    return __textEngine->get_scrollV();
}

double TextField::set_sharpness(double value) {
    if (value != __textEngine->sharpness) markRedraw_();
    __textEngine->sharpness = value;
    return value;
}

double TextField::get_textHeight() {
    __updateLayout();
    return __textEngine->textHeight;
}

double TextField::get_textWidth() {
    __updateLayout();
    return __textEngine->textWidth;
}

bool TextField::set_wordWrap(bool value) {
    if (value != __textEngine->wordWrap) {
        markLayout_();
        markRedraw_();
    }
    __textEngine->wordWrap = value;
    return value;
}

// ---- display-object behaviour

bool TextField::__dispatch(events::Event& event) {
    if (event.eventPhase == 2 && event.type == "mouseUp") {
        TextLayoutGroup* group = __getGroup(get_mouseX(), get_mouseY(), true);
        if (group && group->format && group->format->url && !group->format->url->empty()) {
            const std::string& url = *group->format->url;
            if (url.rfind("event:", 0) == 0) {
                auto link = runtime::make<events::TextEvent>("link", true, false, url.substr(6));
                dispatchEvent(*link);
            } else if (openURL_) {
                openURL_(url);
            } else if (isOpenableURL_(url)) {
                wren::system::System::openURL(url, std::string("_blank"));
            }
        }
    }
    return InteractiveObject::__dispatch(event);
}

void TextField::__getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) {
    __updateLayout();
    Ref<geom::Rectangle> bounds = geom::Rectangle::__pool->get();
    bounds->copyFrom(*__textEngine->bounds);
    bounds->offset(__offsetX, __offsetY);
    bounds->__transform(*bounds, matrix);
    rect.__expand(bounds->x, bounds->y, bounds->width, bounds->height);
    geom::Rectangle::__pool->release(bounds);
}

const char* TextField::__getCursor() {
    TextLayoutGroup* group = __getGroup(get_mouseX(), get_mouseY(), true);
    if (group && !(group->format && group->format->url && group->format->url->empty())) return "button";
    if (__textEngine->selectable) return "ibeam";
    return nullptr;
}

namespace {
namespace text_field_hit_detail {

// The stage-space point brought into the field's space by the inverse render transform.
void toLocal(const geom::Matrix& m, double x, double y, double& lx, double& ly) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        lx = -m.tx;
        ly = -m.ty;
        return;
    }
    lx = ((m.ty - y) * m.c + (x - m.tx) * m.d) / det;
    ly = ((y - m.ty) * m.a + (m.tx - x) * m.b) / det;
}

}  // namespace text_field_hit_detail
}  // namespace

bool TextField::__hitTest(double x, double y, bool, std::vector<display::DisplayObject*>* stack, bool interactiveOnly,
                          display::DisplayObject* hitObject) {
    if ((hitObject && !hitObject->get_visible()) || __isMask || (interactiveOnly && !mouseEnabled)) return false;
    if (__mask && !__mask->__hitTestMask(x, y)) return false;
    if (!__hitTestMask(x, y)) return false;
    if (stack) stack->push_back(hitObject ? hitObject : this);
    return true;
}

bool TextField::__hitTestMask(double x, double y) {
    const geom::Matrix& m = __getRenderTransform();
    __updateLayout();
    double lx = 0, ly = 0;
    text_field_hit_detail::toLocal(m, x, y, lx, ly);
    return __textEngine->bounds->contains(lx, ly);
}

void TextField::__setStageReference(display::Stage* value) {
    __stopTextInput();
    InteractiveObject::__setStageReference(value);
}

void TextField::__updateTransforms(const geom::Matrix* overrideTransform) {
    InteractiveObject::__updateTransforms(overrideTransform);
    geom::Matrix& m = *__renderTransform;
    m.tx += __offsetX * m.a + __offsetY * m.c;
    m.ty += __offsetX * m.b + __offsetY * m.d;
}

double TextField::get_height() {
    __updateLayout();
    return std::abs(get_scaleY()) * __textEngine->height;
}

double TextField::set_height(double value) {
    if (value != __textEngine->height) {
        __setTransformDirty();
        markLayout_();
        markRedraw_();
        __textEngine->height = value;
    }
    return std::abs(get_scaleY()) * __textEngine->height;
}

double TextField::get_width() {
    __updateLayout();
    return std::abs(get_scaleX()) * __textEngine->width;
}

double TextField::set_width(double value) {
    if (value != __textEngine->width) {
        __setTransformDirty();
        markLayout_();
        markRedraw_();
        __textEngine->width = value;
    }
    return std::abs(get_scaleX()) * __textEngine->width;
}

double TextField::get_x() { return __transform->tx + __offsetX; }

double TextField::set_x(double value) {
    if (value != __transform->tx + __offsetX) __setTransformDirty();
    __transform->tx = value - __offsetX;
    return value;
}

double TextField::get_y() { return __transform->ty + __offsetY; }

double TextField::set_y(double value) {
    if (value != __transform->ty + __offsetY) __setTransformDirty();
    __transform->ty = value - __offsetY;
    return value;
}

bool TextField::get_tabEnabled() { return __tabEnabled ? *__tabEnabled : __textEngine->type == 1; }

void TextField::this_onMouseWheel(events::MouseEvent& event) {
    if (!__mouseWheelEnabled) return;
    const int32_t current = __textEngine->get_scrollV();
    __updateLayout();
    const double target = std::min(static_cast<double>(current) - event.delta, static_cast<double>(__textEngine->get_maxScrollV()));
    // The wheel's delta comes with the event, which a caller by name can make with any number.
    set_scrollV(runtime::clampToInt32(target));
}

}  // namespace heron::text
