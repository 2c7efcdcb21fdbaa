// The framework's push button, generic over the sprite type of its label. It shows one animation
// frame per status, looks at the mouse in every update step through every camera it is seen by,
// and fires `onDown`, `onOver`, `onOut` from the update and `onUp` either from the update (a
// captured press released over it) or from the stage's "mouseUp" listener (an ordinary click).
// The label is placed with a per-status offset, faded by a per-status alpha factor and drawn
// right after the button; the button never updates it.
//
// `FinTypedButton<FinSprite>` is "finch.ui.FinTypedButton"; the instance for framework text is
// declared in FinTypedButton_finch_text_FinText.h. Each instance is compiled once, in its own
// source file, which also gives it its name (`FinTypedButtonName`).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/input/FinInput.h"
#include "finch/input/FinPointer.h"
#include "finch/input/IFinInput.h"
#include "finch/input/mouse/FinMouse.h"
#include "finch/input/mouse/FinMouseButton.h"
#include "finch/math/FinPoint.h"
#include "finch/ui/FinButtonState.h"
#include "finch/ui/_FinButton/FinButtonEvent.h"
#include "finch/ui/_FinButton/FinButtonState_Impl_.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/Lib.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Stage.h"
#include "heron/events/Event.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/ValueConversions.h"
#include "runtime/Weak.h"

namespace finch::ui {

// The dotted name of each instance, given where the instance is compiled.
template <class Label>
struct FinTypedButtonName;

template <class Label>
class FinTypedButton : public FinSprite, public input::IFinInput {
    RUNTIME_CLASS(FinTypedButton);

    using FinButtonEvent = _FinButton::FinButtonEvent;
    using Offsets = std::vector<runtime::Ref<math::FinPoint>>;

    static constexpr const char* DEFAULT_GRAPHIC = "finch/images/ui/button.png";

    explicit FinTypedButton(double x = 0, double y = 0, runtime::Function<void()> onClick = nullptr);
    ~FinTypedButton() override;

    void loadDefaultGraphic();
    void graphicLoaded() override;
    // A graphic with fewer frames repeats its last frame for the higher statuses.
    void setupAnimation(const std::string& animationName, int32_t frameIndex);

    void update(double elapsed) override;
    void updateButton();
    // Every camera and every listed mouse button is tried, so one step may run a transition once
    // per camera and id that sees the pointer on the button.
    bool checkMouseOverlap();
    // There is no touch input on this target.
    [[nodiscard]] bool checkTouchOverlap() const { return false; }
    bool checkInput(input::FinPointer& pointer, input::FinInput& pressInput, math::FinPoint& justPressedPosition,
                    FinCamera& camera);
    void updateStatus(input::FinInput& pressInput);

    void onDownHandler();
    void onOverHandler();
    void onOutHandler();
    void onUpHandler();
    void onUpEventListener(heron::events::Event& event);

    void updateStatusAnimation();
    // A status without an entry in the table leaves the label's alpha (or position) as it is;
    // a null offset counts as (0, 0).
    void updateLabelAlpha();
    void updateLabelPosition();
    // The label shares the button's scroll factor from then on.
    Label* set_label(const runtime::Ref<Label>& value);
    // Down: the label, which the button draws.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;
    // No event and no animation change: the animation follows at the next visible update.
    int32_t set_status(int32_t value);

    void draw() override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_alpha(double value) override;
    void destroy() override;

    [[nodiscard]] bool get_justReleased() const override { return input && input->get_justReleased(); }
    [[nodiscard]] bool get_pressed() const override { return input && input->get_pressed(); }
    [[nodiscard]] bool get_justPressed() const override { return input && input->get_justPressed(); }

    runtime::Ref<Label> label;
    // Null once destroyed.
    runtime::Nullable<Offsets> labelOffsets;
    runtime::Nullable<std::vector<double>> labelAlphas;
    bool allowSwiping = true;
    std::vector<int32_t> mouseButtons{input::mouse::FinMouseButton::LEFT};
    double maxInputMovement = std::numeric_limits<double>::infinity();
    int32_t status = FinButtonState::NORMAL;
    runtime::Ref<FinButtonEvent> onUp;
    runtime::Ref<FinButtonEvent> onDown;
    runtime::Ref<FinButtonEvent> onOver;
    runtime::Ref<FinButtonEvent> onOut;
    runtime::Ref<FinSprite> _spriteLabel;
    // Null once destroyed: a callback that destroys its button ends the step that fired it.
    runtime::Ref<input::FinInput> input;
    // The mouse button whose press began on this button.
    runtime::Ref<input::FinInput> currentInput;
    int32_t lastStatus = -1;

private:
    void removeStageListener_();

    [[nodiscard]] bool destroyed_() const { return !input; }

    heron::events::EventListener stageMouseUp_;
    // The stage outlives the listener only as long as it lives itself.
    runtime::Weak<heron::display::Stage> stage_;
};

// ---- Construction and graphic ------------------------------------------------------------------

template <class Label>
FinTypedButton<Label>::FinTypedButton(double x, double y, runtime::Function<void()> onClick) : FinSprite(x, y) {
    labelAlphas = std::vector<double>{0.8, 1.0, 0.5, 0.3};
    labelOffsets = Offsets{math::FinPoint::fromPool(0, 0), math::FinPoint::fromPool(0, 0), math::FinPoint::fromPool(0, 1),
                           math::FinPoint::fromPool(0, 0)};
    loadDefaultGraphic();
    onUp = runtime::make<FinButtonEvent>(std::move(onClick));
    onDown = runtime::make<FinButtonEvent>();
    onOver = runtime::make<FinButtonEvent>();
    onOut = runtime::make<FinButtonEvent>();
    status = FinButtonState::NORMAL;
    updateLabelAlpha();
    updateLabelPosition();
    scrollFactor->set_x(0);
    scrollFactor->set_y(0);
    // Bound without ownership: the stage must not keep a dropped button alive; both destroy and
    // the destructor take the listener off again.
    stageMouseUp_ = heron::events::EventListener::bind(this, &FinTypedButton::onUpEventListener);
    if (heron::display::MovieClip* root = heron::Lib::get_current()) {
        if (heron::display::Stage* stage = root->stage) {
            stage_ = stage;
            stage->addEventListener("mouseUp", stageMouseUp_);
        }
    }
    input = runtime::make<input::FinInput>(runtime::Value(0));
}

template <class Label>
FinTypedButton<Label>::~FinTypedButton() {
    removeStageListener_();
}

template <class Label>
void FinTypedButton<Label>::removeStageListener_() {
    if (runtime::Ref<heron::display::Stage> stage = stage_.lock()) stage->removeEventListener("mouseUp", stageMouseUp_);
    stage_ = nullptr;
}

template <class Label>
void FinTypedButton<Label>::loadDefaultGraphic() {
    loadGraphic(runtime::Value(DEFAULT_GRAPHIC), true, 80, 20);
}

template <class Label>
void FinTypedButton<Label>::graphicLoaded() {
    FinSprite::graphicLoaded();
    setupAnimation("normal", FinButtonState::NORMAL);
    setupAnimation("highlight", FinButtonState::HIGHLIGHT);
    setupAnimation("pressed", FinButtonState::PRESSED);
    setupAnimation("disabled", FinButtonState::DISABLED);
}

template <class Label>
void FinTypedButton<Label>::setupAnimation(const std::string& animationName, int32_t frameIndex) {
    const int32_t last = get_numFrames() - 1;
    const int32_t index = frameIndex < last ? frameIndex : last;
    animation->add(animationName, {index});
}

// ---- Update ------------------------------------------------------------------------------------

template <class Label>
void FinTypedButton<Label>::update(double elapsed) {
    // A callback may drop the last reference to its button.
    const runtime::Ref<FinTypedButton> keep(this);
    FinSprite::update(elapsed);
    if (visible) {
        updateButton();
        if (destroyed_()) return;
        if (lastStatus != status) {
            updateStatusAnimation();
            lastStatus = status;
        }
    }
    input->update();
}

template <class Label>
void FinTypedButton<Label>::updateButton() {
    if (status == FinButtonState::DISABLED) return;
    const bool overlap = checkMouseOverlap();
    if (destroyed_()) return;
    if (currentInput && currentInput->get_justReleased() && overlap) {
        onUpHandler();
        if (destroyed_()) return;
    }
    if (status != FinButtonState::NORMAL && (!overlap || (currentInput && currentInput->get_justReleased()))) {
        onOutHandler();
    }
}

template <class Label>
bool FinTypedButton<Label>::checkMouseOverlap() {
    bool overlap = false;
    input::mouse::FinMouse* mouse = FinG::mouse.get();
    const runtime::Ref<CameraList> cameras = getCameras();
    if (!mouse || !cameras) return false;
    // Both lists are read again on every pass: a callback may change them.
    for (size_t c = 0; c < cameras->items.size(); ++c) {
        const runtime::Ref<FinCamera> camera = cameras->items[c];
        if (!camera) continue;
        for (size_t i = 0; i < mouseButtons.size(); ++i) {
            input::mouse::FinMouseButton* button = input::mouse::FinMouseButton::getByID(mouseButtons[i]);
            if (!button || !button->justPressedPosition) continue;
            const runtime::Ref<input::mouse::FinMouseButton> held(button);
            if (checkInput(*mouse, *button, *button->justPressedPosition, *camera)) overlap = true;
            if (destroyed_()) return overlap;
        }
    }
    return overlap;
}

template <class Label>
bool FinTypedButton<Label>::checkInput(input::FinPointer& pointer, input::FinInput& pressInput,
                                       math::FinPoint& justPressedPosition, FinCamera& camera) {
    if (maxInputMovement != std::numeric_limits<double>::infinity()) {
        const runtime::Ref<math::FinPoint> view = pointer.getViewPosition(&camera, math::FinPoint::weakFromPool());
        const double dx = justPressedPosition.x - view->x;
        const double dy = justPressedPosition.y - view->y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        view->put();
        if (distance > maxInputMovement && &pressInput == currentInput.get()) {
            currentInput = nullptr;
            return false;
        }
    }
    pointer.getWorldPosition(&camera, _point);
    if (overlapsPoint(*_point, true, &camera)) {
        updateStatus(pressInput);
        return true;
    }
    return false;
}

template <class Label>
void FinTypedButton<Label>::updateStatus(input::FinInput& pressInput) {
    if (pressInput.get_justPressed()) {
        currentInput = runtime::Ref<input::FinInput>(&pressInput);
        onDownHandler();
    } else if (status == FinButtonState::NORMAL) {
        // A swipe onto the button presses it without capturing the press.
        if (allowSwiping && pressInput.get_pressed()) onDownHandler();
        else onOverHandler();
    }
}

// ---- Transitions -------------------------------------------------------------------------------

template <class Label>
void FinTypedButton<Label>::onDownHandler() {
    status = FinButtonState::PRESSED;
    updateLabelAlpha();
    updateLabelPosition();
    input->press();
    if (const runtime::Ref<FinButtonEvent> event = onDown) event->fire();
}

template <class Label>
void FinTypedButton<Label>::onOverHandler() {
    if (FinG::mouse && !FinG::mouse->enabled) {
        status = FinButtonState::NORMAL;
        updateLabelAlpha();
        updateLabelPosition();
        return;
    }
    status = FinButtonState::HIGHLIGHT;
    updateLabelAlpha();
    updateLabelPosition();
    if (const runtime::Ref<FinButtonEvent> event = onOver) event->fire();
}

template <class Label>
void FinTypedButton<Label>::onOutHandler() {
    status = FinButtonState::NORMAL;
    updateLabelAlpha();
    updateLabelPosition();
    input->release();
    if (const runtime::Ref<FinButtonEvent> event = onOut) event->fire();
}

template <class Label>
void FinTypedButton<Label>::onUpHandler() {
    status = FinButtonState::HIGHLIGHT;
    updateLabelAlpha();
    updateLabelPosition();
    input->release();
    currentInput = nullptr;
    if (const runtime::Ref<FinButtonEvent> event = onUp) event->fire();
}

template <class Label>
void FinTypedButton<Label>::onUpEventListener(heron::events::Event&) {
    const runtime::Ref<FinTypedButton> keep(this);
    if (destroyed_()) return;
    if (visible && exists && active && status == FinButtonState::PRESSED) onUpHandler();
}

// ---- Label follow-up ---------------------------------------------------------------------------

template <class Label>
void FinTypedButton<Label>::updateStatusAnimation() {
    animation->play(_FinButton::FinButtonState_Impl_::toString(status));
}

template <class Label>
void FinTypedButton<Label>::updateLabelAlpha() {
    if (!_spriteLabel || !labelAlphas || status < 0 || static_cast<size_t>(status) >= labelAlphas->size()) return;
    _spriteLabel->set_alpha(alpha * (*labelAlphas)[static_cast<size_t>(status)]);
}

template <class Label>
void FinTypedButton<Label>::updateLabelPosition() {
    if (!_spriteLabel || !labelOffsets || status < 0 || static_cast<size_t>(status) >= labelOffsets->size()) return;
    const math::FinPoint* labelOffset = (*labelOffsets)[static_cast<size_t>(status)].get();
    const double offsetX = labelOffset ? labelOffset->x : 0;
    const double offsetY = labelOffset ? labelOffset->y : 0;
    _spriteLabel->set_x((pixelPerfectPosition ? std::floor(x) : x) + offsetX);
    _spriteLabel->set_y((pixelPerfectPosition ? std::floor(y) : y) + offsetY);
}

template <class Label>
void FinTypedButton<Label>::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinSprite::followedLinks_(way, links);
    if (way != runtime::LinkWay::Down) return;
    // The label drawn, and the label a destroy destroys: the two differ once either is written by name.
    links.add(_spriteLabel);
    links.add(label);
}

template <class Label>
Label* FinTypedButton<Label>::set_label(const runtime::Ref<Label>& value) {
    runtime::admitLink(this, value.get(), runtime::LinkKind::Unlisted,
                       "A button cannot be drawn as its own label, directly or through what the label holds.");
    if (value && value->scrollFactor != scrollFactor) {
        util::FinDestroyUtil::put(value->scrollFactor);
        value->scrollFactor = scrollFactor;
    }
    label = value;
    _spriteLabel = value;
    updateLabelPosition();
    return value.get();
}

template <class Label>
int32_t FinTypedButton<Label>::set_status(int32_t value) {
    status = value;
    updateLabelAlpha();
    updateLabelPosition();
    return status;
}

// ---- Sprite overrides --------------------------------------------------------------------------

template <class Label>
void FinTypedButton<Label>::draw() {
    FinSprite::draw();
    if (_spriteLabel && _spriteLabel->visible) {
        _spriteLabel->set_cameras(_cameras);
        _spriteLabel->draw();
    }
}

template <class Label>
double FinTypedButton<Label>::set_x(double value) {
    FinSprite::set_x(value);
    updateLabelPosition();
    return x;
}

template <class Label>
double FinTypedButton<Label>::set_y(double value) {
    FinSprite::set_y(value);
    updateLabelPosition();
    return y;
}

template <class Label>
double FinTypedButton<Label>::set_alpha(double value) {
    FinSprite::set_alpha(value);
    updateLabelAlpha();
    return alpha;
}

template <class Label>
void FinTypedButton<Label>::destroy() {
    set_label(util::FinDestroyUtil::destroy(label));
    _spriteLabel = nullptr;
    onUp = util::FinDestroyUtil::destroy(onUp);
    onDown = util::FinDestroyUtil::destroy(onDown);
    onOver = util::FinDestroyUtil::destroy(onOver);
    onOut = util::FinDestroyUtil::destroy(onOut);
    if (labelOffsets) util::FinDestroyUtil::putArray(&*labelOffsets);
    labelOffsets = std::nullopt;
    labelAlphas = std::nullopt;
    currentInput = nullptr;
    input = nullptr;
    removeStageListener_();
    FinSprite::destroy();
}

// ---- By name -----------------------------------------------------------------------------------

template <class Label>
const runtime::ClassInfo& FinTypedButton<Label>::classInfo() {
    static const runtime::ClassInfo& info = runtime::describeClass<FinTypedButton>(
        FinTypedButtonName<Label>::value, runtime::baseResolver<FinSprite>(), &FinTypedButton::describeClass_);
    return info;
}

template <class Label>
const runtime::ClassInfo* FinTypedButton<Label>::getClass() const {
    return &classInfo();
}

template <class Label>
void FinTypedButton<Label>::describeClass_(runtime::ClassBuilder<FinTypedButton>& c) {
    using B = FinTypedButton;
    using runtime::Args;
    using runtime::Value;
    c.field("label", &B::label).property("label", nullptr, &B::set_label);
    c.field("labelOffsets", &B::labelOffsets).field("labelAlphas", &B::labelAlphas);
    c.field("allowSwiping", &B::allowSwiping).field("mouseButtons", &B::mouseButtons);
    c.field("maxInputMovement", &B::maxInputMovement);
    c.field("status", &B::status).property("status", nullptr, &B::set_status);
    c.field("onUp", &B::onUp).field("onDown", &B::onDown).field("onOver", &B::onOver).field("onOut", &B::onOut);
    c.field("_spriteLabel", &B::_spriteLabel).field("input", &B::input);
    c.field("currentInput", &B::currentInput).field("lastStatus", &B::lastStatus);
    c.property("justReleased", &B::get_justReleased, nullptr);
    c.property("pressed", &B::get_pressed, nullptr);
    c.property("justPressed", &B::get_justPressed, nullptr);
    c.method("get_justReleased", &B::get_justReleased).method("get_pressed", &B::get_pressed);
    c.method("get_justPressed", &B::get_justPressed);
    c.method("loadDefaultGraphic", &B::loadDefaultGraphic).method("graphicLoaded", &B::graphicLoaded);
    c.method("setupAnimation", &B::setupAnimation).method("updateButton", &B::updateButton);
    c.method("update", &B::update).method("draw", &B::draw).method("destroy", &B::destroy);
    c.method("checkMouseOverlap", &B::checkMouseOverlap).method("checkTouchOverlap", &B::checkTouchOverlap);
    c.method("updateStatus", [](B& b, Args a) -> Value {
        b.updateStatus(*runtime::arg<runtime::Ref<input::FinInput>>(a, 0));
        return Value();
    });
    c.method("checkInput", [](B& b, Args a) -> Value {
        return Value(b.checkInput(
            *runtime::arg<runtime::Ref<input::FinPointer>>(a, 0), *runtime::arg<runtime::Ref<input::FinInput>>(a, 1),
            *runtime::arg<runtime::Ref<math::FinPoint>>(a, 2), *runtime::arg<runtime::Ref<FinCamera>>(a, 3)));
    });
    c.method("onDownHandler", &B::onDownHandler).method("onOverHandler", &B::onOverHandler);
    c.method("onOutHandler", &B::onOutHandler).method("onUpHandler", &B::onUpHandler);
    c.method("updateStatusAnimation", &B::updateStatusAnimation);
    c.method("updateLabelAlpha", &B::updateLabelAlpha).method("updateLabelPosition", &B::updateLabelPosition);
    c.method("set_label", &B::set_label, runtime::mayBeNull<0>).method("set_status", &B::set_status);
    c.method("set_x", &B::set_x).method("set_y", &B::set_y).method("set_alpha", &B::set_alpha);
    c.constructor([](Args a) {
        return runtime::make<B>(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 0.0),
                                runtime::arg<runtime::Function<void()>>(a, 2));
    });
}

template <>
struct FinTypedButtonName<FinSprite> {
    static constexpr const char* value = "finch.ui.FinTypedButton";
};

extern template class FinTypedButton<FinSprite>;

}  // namespace finch::ui
