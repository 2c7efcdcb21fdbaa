// The stage's window (the class is declared in Stage.h): the window's events it listens to, the
// renderer made for the window's context, the stage's size and display matrix from the window's,
// full screen, focus, and the render context lost and restored.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "heron/display/Stage.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/events/FullScreenEvent.h"
#include "heron/events/MouseEvent.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"
#include "wren/app/Event.h"
#include "wren/graphics/RenderContext.h"
#include "wren/ui/Window.h"
#include "wren/utils/Log.h"

namespace heron::display {

namespace {
namespace stage_detail {

// floor(v + 0.5), stored as a 32-bit integer the way every float is (NaN and infinities never
// reach a plain cast).
int32_t nearest(double v) { return runtime::toInt32(std::floor(v + 0.5)); }
int32_t truncated(double v) { return runtime::toInt32(std::trunc(v)); }

bool isGLType(const std::string& type) { return type == "opengl" || type == "opengles" || type == "webgl"; }

// A window listener holding the stage weakly and the window (which owns the listener) plainly.
template <class... A, class M>
void listenTo(wren::app::Event<A...>& event, Stage* stage, wren::ui::Window* window, M method, int32_t priority = 0) {
    runtime::Weak<Stage> weak(stage);
    event.add(
        [weak, window, method](A... args) {
            if (Stage* s = weak.get()) {
                runtime::Ref<Stage> hold(s);
                (s->*method)(window, args...);
            }
        },
        false, priority);
}

// A listener without the window argument, for the render-context events.
template <class... A, class M>
void listenBound(wren::app::Event<A...>& event, Stage* stage, M method) {
    runtime::Weak<Stage> weak(stage);
    event.add([weak, method](A... args) {
        if (Stage* s = weak.get()) {
            runtime::Ref<Stage> hold(s);
            (s->*method)(args...);
        }
    });
}

}  // namespace stage_detail
}  // namespace

// ---- window handling

wren::ui::Window* Stage::ownWindow_(const wren::ui::Window* from) const {
    wren::ui::Window* own = window.get();
    return own && own == from ? own : nullptr;
}

void Stage::__onWrenCreateWindow(const runtime::Ref<wren::ui::Window>& created) {
    if (!created || created.get() != window.get()) return;
    subscribeWindow_(*created);
    __onWrenWindowCreate(created.get());
}

void Stage::subscribeWindow_(wren::ui::Window& w) {
    using stage_detail::listenBound;
    using stage_detail::listenTo;
    listenTo(*w.onActivate, this, &w, &Stage::__onWrenWindowActivate);
    // After every ordinary close listener, and not at all when one of them cancels the close.
    listenTo(*w.onClose, this, &w, &Stage::__onWrenWindowClose, -9000);
    listenTo(*w.onDeactivate, this, &w, &Stage::__onWrenWindowDeactivate);
    listenTo(*w.onDropFile, this, &w, &Stage::__onWrenWindowDropFile);
    listenTo(*w.onEnter, this, &w, &Stage::__onWrenWindowEnter);
    listenTo(*w.onExpose, this, &w, &Stage::__onWrenWindowExpose);
    listenTo(*w.onFocusIn, this, &w, &Stage::__onWrenWindowFocusIn);
    listenTo(*w.onFocusOut, this, &w, &Stage::__onWrenWindowFocusOut);
    listenTo(*w.onFullscreen, this, &w, &Stage::__onWrenWindowFullscreen);
    listenTo(*w.onKeyDown, this, &w, &Stage::__onWrenKeyDown);
    listenTo(*w.onKeyUp, this, &w, &Stage::__onWrenKeyUp);
    listenTo(*w.onLeave, this, &w, &Stage::__onWrenWindowLeave);
    listenTo(*w.onMinimize, this, &w, &Stage::__onWrenWindowMinimize);
    listenTo(*w.onMouseDown, this, &w, &Stage::__onWrenMouseDown);
    listenTo(*w.onMouseMove, this, &w, &Stage::__onWrenMouseMove);
    listenTo(*w.onMouseMoveRelative, this, &w, &Stage::__onWrenMouseMoveRelative);
    listenTo(*w.onMouseUp, this, &w, &Stage::__onWrenMouseUp);
    listenTo(*w.onMouseWheel, this, &w, &Stage::__onWrenMouseWheel);
    listenTo(*w.onMove, this, &w, &Stage::__onWrenWindowMove);
    listenBound(*w.onRender, this, &Stage::__onWrenRender);
    listenBound(*w.onRenderContextLost, this, &Stage::__onWrenRenderContextLost);
    listenBound(*w.onRenderContextRestored, this, &Stage::__onWrenRenderContextRestored);
    listenTo(*w.onResize, this, &w, &Stage::__onWrenWindowResize);
    listenTo(*w.onRestore, this, &w, &Stage::__onWrenWindowRestore);
    listenTo(*w.onTextEdit, this, &w, &Stage::__onWrenTextEdit);
    listenTo(*w.onTextInput, this, &w, &Stage::__onWrenTextInput);
}

void Stage::__onWrenWindowCreate(wren::ui::Window* created) {
    wren::ui::Window* w = ownWindow_(created);
    if (w && w->context) __createRenderer();
}

_internal::StageRendererSide* Stage::rendererSide_() const {
    return dynamic_cast<_internal::StageRendererSide*>(__renderer.get());
}

_internal::StageContext3DSide* Stage::context3DSide_() const {
    return dynamic_cast<_internal::StageContext3DSide*>(context3D.get());
}

_internal::StageLayerSide* Stage::layerSide_(runtime::Object* layer) {
    return dynamic_cast<_internal::StageLayerSide*>(layer);
}

void Stage::dropRenderer_() {
    if (_internal::StageRendererSide* side = rendererSide_()) side->__stage = nullptr;
    __renderer = nullptr;
    context3D = nullptr;
}

void Stage::__createRenderer() {
    wren::ui::Window* w = window.get();
    if (!w) return;
    const int32_t ww = stage_detail::truncated(w->__width * w->__scale);
    const int32_t wh = stage_detail::truncated(w->__height * w->__scale);
    const std::string type = w->context ? w->context->type : std::string();
    const auto* factory = _internal::RendererFactory::get();
    const bool wanted = type == "cairo" || stage_detail::isGLType(type);
    if (wanted && !factory && !noRendererLogged_) {
        noRendererLogged_ = true;
        wren::utils::Log::debug(runtime::Value("No renderer is installed: the stage updates but draws nothing"),
                                wren::utils::PosInfos("heron.display.Stage", "__createRenderer"));
    }
    if (factory && type == "cairo" && factory->createCairoRenderer) {
        runtime::Ref<runtime::Object> made = factory->createCairoRenderer(w->context->cairo);
        if (dynamic_cast<_internal::StageRendererSide*>(made.get())) {
            dropRenderer_();
            __renderer = std::move(made);
        }
    } else if (factory && stage_detail::isGLType(type) && factory->createContext3D && factory->createOpenGLRenderer) {
        runtime::Ref<runtime::Object> context = factory->createContext3D(*this);
        auto* contextSide = dynamic_cast<_internal::StageContext3DSide*>(context.get());
        if (contextSide) {
            dropRenderer_();
            context3D = context;
            contextSide->configureBackBuffer(stageWidth, stageHeight, 0, true, true, true);
            contextSide->present();
            runtime::Ref<runtime::Object> made = factory->createOpenGLRenderer(*context);
            if (dynamic_cast<_internal::StageRendererSide*>(made.get())) __renderer = std::move(made);
        }
    }
    _internal::StageRendererSide* side = rendererSide_();
    if (!side) return;
    side->__allowSmoothing = !__quality || *__quality != 2;
    side->__pixelRatio = w->__scale;
    side->__worldTransform = __displayMatrix;
    side->__stage = this;
    side->__resize(ww, wh);
}

void Stage::__resize() {
    using stage_detail::nearest;
    using stage_detail::truncated;
    const int32_t cacheWidth = stageWidth;
    const int32_t cacheHeight = stageHeight;
    wren::ui::Window* w = window.get();
    const double scale = w ? w->__scale : 1;
    const int32_t ww = w ? truncated(w->__width * scale) : 0;
    const int32_t wh = w ? truncated(w->__height * scale) : 0;
    geom::Matrix& matrix = *__displayMatrix;
    matrix.identity();

    // A source region that truncates to nothing would divide by zero: it is ignored.
    const geom::Rectangle* source = __fullScreenSourceRect.get();
    const bool useSource = source && w && w->__fullscreen && truncated(source->width) != 0 &&
                           truncated(source->height) != 0;
    if (useSource) {
        const geom::Rectangle r = *source;
        stageWidth = truncated(r.width);
        stageHeight = truncated(r.height);
        matrix.translate(-r.x, -r.y);
        matrix.scale(static_cast<double>(ww) / stageWidth, static_cast<double>(wh) / stageHeight);
        __displayRect->setTo(r.x, r.y, r.width, r.height);
    } else if (__logicalWidth == 0 || __logicalHeight == 0 || (__scaleMode && *__scaleMode == 2) || ww == 0 ||
               wh == 0) {
        stageWidth = nearest(ww / scale);
        stageHeight = nearest(wh / scale);
        matrix.scale(scale, scale);
        __displayRect->setTo(0, 0, stageWidth, stageHeight);
    } else {
        stageWidth = __logicalWidth;
        stageHeight = __logicalHeight;
        const double sx = static_cast<double>(ww) / stageWidth;
        const double sy = static_cast<double>(wh) / stageHeight;
        if (__scaleMode && *__scaleMode == 0) {
            matrix.scale(sx, sy);
            __displayRect->setTo(0, 0, stageWidth, stageHeight);
        } else {
            const double s = __scaleMode && *__scaleMode == 1 ? std::max(sx, sy) : std::min(sx, sy);
            // The logical size may have been set by name to anything: the int sums are made in
            // doubles, exact for ints, and wrap as the original's did.
            const auto less = [](double a, double b) { return runtime::toInt32(a - b); };
            const int32_t vw = less(stageWidth, nearest((stageWidth * s - ww) / s));
            const int32_t vh = less(stageHeight, nearest((stageHeight * s - wh) / s));
            const int32_t vx = nearest(less(stageWidth, vw) * 0.5);
            const int32_t vy = nearest(less(stageHeight, vh) * 0.5);
            matrix.translate(-vx, -vy);
            matrix.scale(s, s);
            __displayRect->setTo(vx, vy, vw, vh);
        }
    }

    if (_internal::StageContext3DSide* side = context3DSide_()) side->configureBackBuffer(stageWidth, stageHeight, 0, true, true, true);
    forEachLayer_([&](_internal::StageLayerSide& layer) { layer.__resize(ww, wh); });
    if (_internal::StageRendererSide* side = rendererSide_()) side->__resize(ww, wh);
    __renderDirty = true;
    if (stageWidth != cacheWidth || stageHeight != cacheHeight) {
        __setTransformDirty();
        auto event = runtime::make<events::Event>("resize");
        __dispatchEvent(*event);
    }
}

void Stage::__setLogicalSize(int32_t width, int32_t height) {
    __logicalWidth = width;
    __logicalHeight = height;
    __resize();
}

void Stage::__onWrenWindowActivate(wren::ui::Window*) {}
void Stage::__onWrenWindowDeactivate(wren::ui::Window*) {}
void Stage::__onWrenWindowDropFile(wren::ui::Window*, const std::string&) {}
void Stage::__onWrenWindowEnter(wren::ui::Window*) {}
void Stage::__onWrenWindowMinimize(wren::ui::Window*) {}
void Stage::__onWrenWindowMove(wren::ui::Window*, double, double) {}
void Stage::__onWrenMouseMoveRelative(wren::ui::Window*, double, double) {}
void Stage::__onWrenTextEdit(wren::ui::Window*, const std::string&, int32_t, int32_t) {}

void Stage::__onWrenWindowClose(wren::ui::Window* closed) {
    if (closed && closed == window.get()) window = nullptr;
    __primaryTouch = nullptr;
    auto event = runtime::make<events::Event>("deactivate");
    __broadcastEvent(*event);
}

void Stage::__onWrenWindowFocusIn(wren::ui::Window* from) {
    if (!ownWindow_(from)) return;
    auto event = runtime::make<events::Event>("activate");
    __broadcastEvent(*event);
}

void Stage::__onWrenWindowFocusOut(wren::ui::Window* from) {
    if (!ownWindow_(from)) return;
    __primaryTouch = nullptr;
    auto event = runtime::make<events::Event>("deactivate");
    __broadcastEvent(*event);
    runtime::Ref<InteractiveObject> focus = __focus.lock();
    set_focus(nullptr);
    __cacheFocus = focus;
    events::MouseEvent::__altKey = false;
    events::MouseEvent::__commandKey = false;
    events::MouseEvent::__ctrlKey = false;
    events::MouseEvent::__shiftKey = false;
}

void Stage::__onWrenWindowFullscreen(wren::ui::Window* from) {
    if (!ownWindow_(from)) return;
    __resize();
    if (__wasFullscreen) return;
    __wasFullscreen = true;
    if (__displayState && *__displayState == 2) __displayState = 1;
    auto event = runtime::make<events::FullScreenEvent>("fullScreen", false, false, true, true);
    __dispatchEvent(*event);
}

void Stage::leaveFullScreen_(wren::ui::Window& w) {
    if (!__wasFullscreen || w.__fullscreen) return;
    __wasFullscreen = false;
    __displayState = 2;
    auto event = runtime::make<events::FullScreenEvent>("fullScreen", false, false, false, true);
    __dispatchEvent(*event);
}

void Stage::__onWrenWindowResize(wren::ui::Window* from, int32_t, int32_t) {
    wren::ui::Window* w = ownWindow_(from);
    if (!w) return;
    runtime::Ref<wren::ui::Window> hold(w);
    __resize();
    leaveFullScreen_(*w);
}

void Stage::__onWrenWindowRestore(wren::ui::Window* from) {
    if (wren::ui::Window* w = ownWindow_(from)) leaveFullScreen_(*w);
}

void Stage::__onWrenWindowLeave(wren::ui::Window* from) {
    if (!ownWindow_(from) || events::MouseEvent::__buttonDown) return;
    __dispatchPendingMouseEvent();
    auto event = runtime::make<events::Event>("mouseLeave");
    __dispatchEvent(*event);
}

void Stage::__onWrenWindowExpose(wren::ui::Window* from) {
    if (ownWindow_(from)) __renderDirty = true;
}

void Stage::__onWrenRenderContextLost() {
    dropRenderer_();
    forEachLayer_([](_internal::StageLayerSide& layer) { layer.__lostContext(); });
}

void Stage::__onWrenRenderContextRestored(const runtime::Ref<wren::graphics::RenderContext>&) {
    __createRenderer();
    forEachLayer_([](_internal::StageLayerSide& layer) { layer.__restoreContext(); });
}

}  // namespace heron::display
