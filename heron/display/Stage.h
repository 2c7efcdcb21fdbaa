// The root of the display list and the display layer's end of one application-layer window. It
// runs the frame cycle (the update event records the frame time; the window's render event
// broadcasts "enterFrame", "frameConstructed" and "exitFrame", runs every object's per-frame hook,
// updates the list and renders it), follows the window's size, scale and full-screen state, makes
// its renderer through the factory the renderers install, and turns the window's mouse, touch,
// key and text events and the gamepads' callbacks into display-list events that travel along a
// path through capture, target and bubble phases. Listener errors reach "uncaughtError" here.
//
// The stage holds its window and application weakly: the window holds the stage, and the stage
// takes its listeners off the application and the class-wide device lists when it goes.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/display/DisplayObjectContainer.h"
#include "heron/display/InteractiveObject.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "heron/utils/_internal/TouchData.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/app/IModule.h"
#include "wren/ui/MouseWheelMode.h"

namespace wren::app {
class Application;
}
namespace wren::graphics {
class RenderContext;
}
namespace wren::ui {
class Gamepad;
class Touch;
class Window;
}  // namespace wren::ui

namespace heron::display {

namespace _internal {
class StageContext3DSide;
class StageLayerSide;
class StageRendererSide;
}  // namespace _internal

class NativeWindow;
class Sprite;

class Stage : public DisplayObjectContainer, public events::EventDispatcher::ErrorStage, public wren::app::IModule {
    RUNTIME_CLASS(Stage);

    // `color` null: a transparent background. Without a window the stage has size 0 × 0 and
    // draws nothing.
    explicit Stage(wren::ui::Window* window = nullptr, std::optional<int32_t> color = 0xFFFFFF);
    ~Stage() override;

    // ---- display-object overrides
    bool __dispatchEvent(events::Event& event) override;
    bool __getInteractive(std::vector<DisplayObject*>* stack) override;
    geom::Point& __globalToLocal(const geom::Point& global, geom::Point& local) override;
    // A stage is its own stage for all its life, and its children's stage while they are under it:
    // a walk that takes a subtree off a stage stops here, whatever list it came through.
    void __setStageReference(Stage*) override {}
    void __update(bool transformOnly, bool updateChildren) override;
    [[nodiscard]] double get_mouseX() override { return __mouseX; }
    [[nodiscard]] double get_mouseY() override { return __mouseY; }
    [[nodiscard]] bool get_tabEnabled() override { return false; }
    [[nodiscard]] int32_t get_tabIndex() override { return -1; }
    // The stage cannot be placed: these change nothing.
    double set_x(double value) override;
    double set_y(double value) override;
    double set_scaleX(double value) override;
    double set_scaleY(double value) override;
    double set_rotation(double value) override;
    double set_width(double value) override;
    double set_height(double value) override;
    runtime::Ref<geom::Transform> set_transform(const runtime::Ref<geom::Transform>& value) override;

    // ---- module and frame cycle
    void __registerWrenModule(wren::app::Application* application) override;
    void __unregisterWrenModule(wren::app::Application* application) override;
    void __onWrenUpdate(int32_t deltaTime);
    void __onWrenRender(const runtime::Ref<wren::graphics::RenderContext>& context);
    void __onWrenModuleExit(int32_t code);
    void __broadcastEvent(events::Event& event);
    // True: the window must not present this frame.
    bool __render(wren::graphics::RenderContext* context);
    void __renderAfterEvent();
    void __dispatchPendingMouseEvent();

    // ---- window handling
    void __onWrenCreateWindow(const runtime::Ref<wren::ui::Window>& window);
    void __onWrenWindowCreate(wren::ui::Window* window);
    void __createRenderer();
    void __resize();
    void __setLogicalSize(int32_t width, int32_t height);
    void __onWrenWindowActivate(wren::ui::Window* window);
    void __onWrenWindowClose(wren::ui::Window* window);
    void __onWrenWindowDeactivate(wren::ui::Window* window);
    void __onWrenWindowDropFile(wren::ui::Window* window, const std::string& file);
    void __onWrenWindowEnter(wren::ui::Window* window);
    void __onWrenWindowExpose(wren::ui::Window* window);
    void __onWrenWindowFocusIn(wren::ui::Window* window);
    void __onWrenWindowFocusOut(wren::ui::Window* window);
    void __onWrenWindowFullscreen(wren::ui::Window* window);
    void __onWrenWindowLeave(wren::ui::Window* window);
    void __onWrenWindowMinimize(wren::ui::Window* window);
    void __onWrenWindowMove(wren::ui::Window* window, double x, double y);
    void __onWrenWindowResize(wren::ui::Window* window, int32_t width, int32_t height);
    void __onWrenWindowRestore(wren::ui::Window* window);
    void __onWrenMouseMoveRelative(wren::ui::Window* window, double dx, double dy);
    void __onWrenTextEdit(wren::ui::Window* window, const std::string& text, int32_t start, int32_t length);
    void __onWrenRenderContextLost();
    void __onWrenRenderContextRestored(const runtime::Ref<wren::graphics::RenderContext>& context);

    // ---- event flow
    // Capture from the root (stack[0]) down to the target's parent, the target, then bubbling back
    // up when the event bubbles; stops between objects once propagation is stopped. Guarded (see
    // `__handleError`) while uncaught errors are reported.
    void __dispatchStack(events::Event& event, std::vector<DisplayObject*>& stack);
    // The event to one object (and its parents, when it bubbles); false when a guarded error ended it.
    bool __dispatchTarget(events::EventDispatcher& target, events::Event& event);
    // Sends "uncaughtError" with the error; unless a listener prevents its default, prints the
    // call stack and the error's text to standard output and throws the error again.
    void __handleError(std::exception_ptr error) override;
    events::UncaughtErrorEvents* getUncaughtErrorEvents_() override { return __uncaughtErrorEvents.get(); }

    // ---- mouse, touch and drag
    void __onWrenMouseDown(wren::ui::Window* window, double x, double y, int32_t button);
    void __onWrenMouseUp(wren::ui::Window* window, double x, double y, int32_t button);
    void __onWrenMouseMove(wren::ui::Window* window, double x, double y);
    void __onWrenMouseWheel(wren::ui::Window* window, double deltaX, double deltaY, wren::ui::MouseWheelMode deltaMode);
    // x, y in window pixels.
    void __onMouse(const std::string& type, double x, double y, int32_t button);
    void __onMouseWheel(double deltaX, double deltaY, wren::ui::MouseWheelMode deltaMode);
    void __drag(geom::Point& point);
    // Clears the drag object and drag bounds, whatever was being dragged.
    void __stopDrag(Sprite* sprite);
    void __onWrenTouchStart(const runtime::Ref<wren::ui::Touch>& touch);
    void __onWrenTouchMove(const runtime::Ref<wren::ui::Touch>& touch);
    void __onWrenTouchEnd(const runtime::Ref<wren::ui::Touch>& touch);
    void __onWrenTouchCancel(const runtime::Ref<wren::ui::Touch>& touch);
    void __onTouch(const std::string& type, wren::ui::Touch& touch, bool isPrimaryTouchPoint);

    // ---- keyboard, focus and gamepads
    void __onWrenKeyDown(wren::ui::Window* window, int32_t keyCode, int32_t modifier);
    void __onWrenKeyUp(wren::ui::Window* window, int32_t keyCode, int32_t modifier);
    void __onKey(const std::string& type, int32_t keyCode, int32_t modifier);
    void __onWrenTextInput(wren::ui::Window* window, const std::string& text);
    void __onWrenGamepadConnect(const runtime::Ref<wren::ui::Gamepad>& gamepad);
    void __onWrenGamepadAxisMove(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t axis, double value);
    void __onWrenGamepadButtonDown(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button);
    void __onWrenGamepadButtonUp(const runtime::Ref<wren::ui::Gamepad>& gamepad, int32_t button);
    void __onWrenGamepadDisconnect(const runtime::Ref<wren::ui::Gamepad>& gamepad);
    // The display-layer key code of an application-layer key code.
    [[nodiscard]] static int32_t convertKeyCode_(int32_t keyCode);
    // 0 standard, 1 left, 2 right, 3 numeric keypad.
    [[nodiscard]] static int32_t getKeyLocation_(int32_t keyCode);

    // ---- properties
    std::optional<int32_t> set_color(std::optional<int32_t> value);
    [[nodiscard]] int32_t get_color() const { return __color; }
    [[nodiscard]] std::optional<int32_t> get_displayState() const { return __displayState; }
    std::optional<int32_t> set_displayState(std::optional<int32_t> value);
    [[nodiscard]] InteractiveObject* get_focus() const { return __focus.get(); }
    // Moves focus, then sends "focusOut" along the old focus's chain and "focusIn" along the new.
    InteractiveObject* set_focus(InteractiveObject* value);
    [[nodiscard]] double get_frameRate() const;
    double set_frameRate(double value);
    [[nodiscard]] runtime::Ref<geom::Rectangle> get_fullScreenSourceRect() const;
    [[nodiscard]] std::optional<int32_t> get_quality() const { return __quality; }
    [[nodiscard]] std::optional<int32_t> get_scaleMode() const { return __scaleMode; }
    std::optional<int32_t> set_scaleMode(std::optional<int32_t> value);
    [[nodiscard]] wren::ui::Window* get_window() const { return window.get(); }

    // ---- fields
    // The focus and the pointer state name objects weakly: the stage itself is often among them,
    // and an object that has left the display list must not be kept alive by the stage.
    runtime::Nullable<int32_t> align = 6;
    bool allowsFullScreen = true;
    bool allowsFullScreenInteractive = true;
    runtime::Weak<wren::app::Application> application;
    // A heron::display3D::Context3D for GL windows, made through the renderer factory.
    runtime::Ref<runtime::Object> context3D;
    bool showDefaultContextMenu = true;
    runtime::Ref<geom::Rectangle> softKeyboardRect = runtime::make<geom::Rectangle>();
    // The four heron::display::Stage3D layers, made with the stage (when a renderer factory exists).
    std::vector<runtime::Ref<runtime::Object>> stage3Ds;
    bool stageFocusRect = true;
    int32_t stageHeight = 0;
    int32_t stageWidth = 0;
    runtime::Weak<wren::ui::Window> window;
    // Set by the native window that follows this stage's window.
    runtime::Weak<NativeWindow> nativeWindow;
    runtime::Weak<InteractiveObject> __cacheFocus;
    bool __clearBeforeRender = true;
    int32_t __color = static_cast<int32_t>(0xFFFFFFFF);
    std::vector<double> __colorSplit{255, 255, 255};
    std::string __colorString = "#FFFFFF";
    double __contentsScaleFactor = 1;
    int32_t __currentTabOrderIndex = 0;
    int32_t __deltaTime = 0;
    runtime::Ref<geom::Matrix> __displayMatrix = runtime::make<geom::Matrix>();
    runtime::Ref<geom::Rectangle> __displayRect = runtime::make<geom::Rectangle>();
    runtime::Nullable<int32_t> __displayState = 2;
    runtime::Ref<geom::Rectangle> __dragBounds;
    runtime::Ref<Sprite> __dragObject;
    double __dragOffsetX = 0;
    double __dragOffsetY = 0;
    runtime::Weak<InteractiveObject> __focus;
    bool __forceRender = false;
    runtime::Ref<geom::Rectangle> __fullScreenSourceRect;
    bool __invalidated = false;
    int32_t __lastClickTime = 0;
    runtime::Weak<InteractiveObject> __lastClickTarget;
    int32_t __logicalWidth = 0;
    int32_t __logicalHeight = 0;
    bool __macKeyboard = false;
    runtime::Weak<InteractiveObject> __mouseDownLeft;
    runtime::Weak<InteractiveObject> __mouseDownMiddle;
    runtime::Weak<InteractiveObject> __mouseDownRight;
    std::vector<runtime::Weak<DisplayObject>> __mouseOutStack;
    runtime::Weak<InteractiveObject> __mouseOverTarget;
    double __mouseX = 0;
    double __mouseY = 0;
    bool __pendingMouseEvent = false;
    int32_t __pendingMouseX = 0;
    int32_t __pendingMouseY = 0;
    runtime::Nullable<int32_t> __quality = 1;
    // A heron::display::DisplayObjectRenderer, made through the renderer factory.
    runtime::Ref<runtime::Object> __renderer;
    bool __rendering = false;
    std::vector<runtime::Weak<DisplayObject>> __rollOutStack;
    runtime::Nullable<int32_t> __scaleMode = 2;
    std::vector<runtime::Ref<DisplayObject>> __stack;
    std::map<int32_t, runtime::Ref<utils::_internal::TouchData>> __touchData;
    bool __transparent = false;
    // The root clip's: while its `__enabled` is set, listener errors are caught and reported.
    runtime::Ref<events::UncaughtErrorEvents> __uncaughtErrorEvents;
    bool __wasDirty = false;
    bool __wasFullscreen = false;
    runtime::Ref<wren::ui::Touch> __primaryTouch;

private:
    [[nodiscard]] bool guarded_() const { return __uncaughtErrorEvents && __uncaughtErrorEvents->__enabled; }
    void dispatchPath_(events::Event& event, std::vector<DisplayObject*>& stack);
    // The window when it is the stage's own (the check every window handler starts with).
    [[nodiscard]] wren::ui::Window* ownWindow_(const wren::ui::Window* from) const;
    void subscribeWindow_(wren::ui::Window& window);
    void leaveFullScreen_(wren::ui::Window& window);
    // The hit path (root first) and target at a stage point; the stage alone when nothing is hit.
    InteractiveObject* hitPath_(double x, double y, bool shapeFlag, std::vector<DisplayObject*>& path);
    // Window pixels to stage coordinates through the inverse of the display matrix.
    void windowToStage_(geom::Point& point) const;
    void renderCheck_(bool updateAfterEvent);
    void tabTraversal_(std::vector<DisplayObject*>& focusPath, bool shift);
    // Runs a gamepad call, reporting what it throws while uncaught errors are reported.
    template <class F>
    void guardedCall_(F&& call);
    // The frame event of a type, reused only when nobody kept last frame's.
    events::Event& frameEvent_(size_t slot, const char* type);
    void dropRenderer_();

    // The stage's sides of what `__renderer`, `context3D` and `stage3Ds` hold, found from the fields
    // at each use: a write by name may replace them, and a pointer kept beside would outlive what
    // it points into.
    [[nodiscard]] _internal::StageRendererSide* rendererSide_() const;
    [[nodiscard]] _internal::StageContext3DSide* context3DSide_() const;
    [[nodiscard]] static _internal::StageLayerSide* layerSide_(runtime::Object* layer);
    // Here, so that each of the stage's source files can walk the layers.
    template <class F>
    void forEachLayer_(F&& f) {
        // By index, each layer held: a call may replace the list.
        for (size_t i = 0; i < stage3Ds.size(); ++i) {
            const runtime::Ref<runtime::Object> layer = stage3Ds[i];
            if (_internal::StageLayerSide* side = layerSide_(layer.get())) f(*side);
        }
    }
    std::array<runtime::Ref<events::Event>, 3> frameEvents_;
    bool noRendererLogged_ = false;
    // The error a report let through last, so that a frame's broadcast does not report it again.
    std::exception_ptr reportedError_;
};

}  // namespace heron::display
