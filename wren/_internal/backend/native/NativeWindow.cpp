#include "wren/_internal/backend/native/NativeWindow.h"

#include "runtime/ClassInfo.h"
#include "runtime/NativeCodes.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/app/Application.h"
#include "wren/graphics/RenderContext.h"
#include "wren/graphics/opengl/GL.h"
#include "wren/math/Rectangle.h"
#include "wren/ui/Window.h"
#include "wren/utils/Log.h"

namespace wren::_internal::backend::native {

using N = NativeCFFI;
using runtime::Value;

RUNTIME_REGISTER_CLASS(NativeWindow, "wren._internal.backend.native.NativeWindow", runtime::Object) {
    c.field("handle", &NativeWindow::handle)
        // Read only: close() reads it to ignore a close from its own listeners, so true written
        // here would make every later close, a person's too, return at once.
        .field("closing", [](NativeWindow& w) { return Value(w.closing); })
        .field("displayMode", &NativeWindow::displayMode)
        .field("frameRate", &NativeWindow::frameRate)
        .field("parent", &NativeWindow::parent)
        .field("useHardware", &NativeWindow::useHardware)
        .field("cacheLock", &NativeWindow::cacheLock)
        .field("cairo", &NativeWindow::cairo)
        .field("cursor", &NativeWindow::cursor)
        .field("primarySurface", [](NativeWindow& w) { return w.primarySurface.handle; })
        .method("close", &NativeWindow::close)
        .method("contextFlip", &NativeWindow::contextFlip)
        .method("getFrameRate", &NativeWindow::getFrameRate)
        .method("render", &NativeWindow::render)
        .method("setFrameRate", &NativeWindow::setFrameRate)
        .method("setCursor", &NativeWindow::setCursor)
        .method("setFullscreen", &NativeWindow::setFullscreen)
        .method("setTextInputEnabled", &NativeWindow::setTextInputEnabled)
        .method("setTextInputRect", &NativeWindow::setTextInputRect, runtime::mayBeNull<0>);
}

namespace {
namespace native_window_backend_detail {

// A creation flag is on for true, a non-zero integer or a float whose integer part is non-zero.
bool isTrue(const Value& v) {
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return v.toInt32() != 0;
    return false;
}

// Numbers compare as numbers; null and anything else count as 0.
double numberOf(const Value& v) { return v.isNumber() ? v.toFloat() : 0; }

}  // namespace native_window_backend_detail
}  // namespace

int32_t NativeWindow::flags_(const Value& attributes, const Value& context) {
    using native_window_backend_detail::isTrue;
    using native_window_backend_detail::numberOf;
    namespace F = runtime::native::window_flag;
    int32_t flags = 0;
    auto flag = [&](const Value& record, const char* key, int32_t bit) {
        if (record.hasField(key) && isTrue(record.field(key))) flags |= bit;
    };
    flag(attributes, "allowHighDPI", F::AllowHighDpi);
    flag(attributes, "alwaysOnTop", F::AlwaysOnTop);
    flag(attributes, "borderless", F::Borderless);
    flag(attributes, "fullscreen", F::Fullscreen);
    flag(attributes, "hidden", F::Hidden);
    flag(attributes, "maximized", F::Maximized);
    flag(attributes, "minimized", F::Minimized);
    flag(attributes, "resizable", F::Resizable);
    const double antialiasing = numberOf(context.field("antialiasing"));
    if (antialiasing >= 4) flags |= F::Antialias4;
    if (antialiasing >= 2) flags |= F::Antialias2;
    if (numberOf(context.field("colorDepth")) == 32) flags |= F::ColorDepth32;
    flag(context, "depth", F::DepthBuffer);
    flag(context, "hardware", F::Hardware);
    flag(context, "stencil", F::StencilBuffer);
    flag(context, "vsync", F::Vsync);
    return flags;
}

using runtime::native::code;

int32_t NativeWindow::cursorId_(ui::OptionalCursor value) {
    using C = runtime::native::CursorId;
    if (!value) return code(C::Hidden);
    switch (*value) {
        case ui::MouseCursor::ARROW: return code(C::Arrow);
        case ui::MouseCursor::CROSSHAIR: return code(C::Crosshair);
        case ui::MouseCursor::DEFAULT: return code(C::Default);
        case ui::MouseCursor::MOVE: return code(C::Move);
        case ui::MouseCursor::POINTER: return code(C::Pointer);
        case ui::MouseCursor::RESIZE_NESW: return code(C::ResizeNESW);
        case ui::MouseCursor::RESIZE_NS: return code(C::ResizeNS);
        case ui::MouseCursor::RESIZE_NWSE: return code(C::ResizeNWSE);
        case ui::MouseCursor::RESIZE_WE: return code(C::ResizeWE);
        case ui::MouseCursor::TEXT: return code(C::Text);
        case ui::MouseCursor::WAIT: return code(C::Wait);
        case ui::MouseCursor::WAIT_ARROW: return code(C::WaitArrow);
        case ui::MouseCursor::CUSTOM: return code(C::Default);
    }
    return code(C::Default);
}

NativeWindow::NativeWindow(ui::Window* window) : displayMode(runtime::make<system::DisplayMode>()), parent(window) {
    const Value attributes = parent->__attributes;
    const Value context = attributes.hasField("context") ? attributes.field("context") : Value::object();
    const std::string title = attributes.hasField("title") ? attributes.field("title").toString() : "Wren Application";

    auto fallback = [&](const char* key, Value value) {
        if (!context.hasField(key)) context.setField(key, std::move(value));
    };
    fallback("antialiasing", 0);
    fallback("background", 0);
    fallback("colorDepth", 24);
    fallback("depth", true);
    fallback("hardware", true);
    fallback("stencil", true);
    fallback("vsync", false);
    if (context.hasField("type") && context.field("type") == Value("cairo")) context.setField("hardware", false);

    const int32_t flags = flags_(attributes, context);
    const int32_t width = attributes.hasField("width") ? attributes.field("width").toInt32() : 800;
    const int32_t height = attributes.hasField("height") ? attributes.field("height").toInt32() : 600;

    const Value application = parent->application ? parent->application->__backend->handle : Value();
    runtime::native::clearFailure();
    handle = N::wren_window_create(application, width, height, flags, title);
    if (handle.isNull()) {
        // Not an error: the window goes on without a native side, and every call below is skipped
        // for it. The line says why, since nothing else will.
        utils::Log::warn("Could not create a window of " + std::to_string(width) + "x" + std::to_string(height) +
                             ": " + runtime::native::failureReason(),
                         utils::PosInfos("wren._internal.backend.native.NativeWindow", "new"));
    } else {
        readGeometry();
        // Larger than the platform or the context can draw, the window opens held to what they
        // can; a full-screen or maximised one takes the desktop's size instead of the one asked.
        namespace F = runtime::native::window_flag;
        const bool sizedByDesktop = (flags & (F::Fullscreen | F::Maximized)) != 0;
        if (!sizedByDesktop && (parent->__width < width || parent->__height < height))
            utils::Log::warn("A window of " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is larger than can be drawn; it is held to " + std::to_string(parent->__width) +
                                 "x" + std::to_string(parent->__height),
                             utils::PosInfos("wren._internal.backend.native.NativeWindow", "new"));
        parent->__hidden = attributes.hasField("hidden") && native_window_backend_detail::isTrue(attributes.field("hidden"));
        parent->id = N::wren_window_get_id(handle);
        parent->__scale = N::wren_window_get_scale(handle);
    }

    auto renderContext = runtime::make<graphics::RenderContext>();
    renderContext->window = parent;
    const std::string contextType = handle.isNull() ? std::string() : N::wren_window_get_context_type(handle).toString();
    if (contextType == "opengl") {
        auto gl = runtime::make<NativeOpenGLRenderContext>();
        useHardware = true;
        renderContext->gl = gl;
        renderContext->gles2 = gl;
        renderContext->webgl = gl;
        renderContext->type = gl->type;
        renderContext->version = runtime::formatFloat(gl->version);
        if (gl->type == "opengles" && gl->version >= 3) {
            renderContext->gles3 = gl;
            renderContext->webgl2 = gl;
        }
        if (!graphics::opengl::GL::context) graphics::opengl::GL::context = gl;
    } else {
        useHardware = false;
        renderContext->cairo = cairo;
        renderContext->type = "cairo";
        renderContext->version = "";
        parent->context = renderContext;
        render();
        renderContext->type = "cairo";
    }
    context.setField("type", Value(renderContext->type));
    renderContext->attributes = context;
    parent->context = renderContext;

    setFrameRate(attributes.hasField("frameRate") ? attributes.field("frameRate").toFloat() : 60.0);
    if (!handle.isNull()) N::wren_window_set_text_input_enabled(handle, false);
}

void NativeWindow::readGeometry() {
    parent->__width = N::wren_window_get_width(handle);
    parent->__height = N::wren_window_get_height(handle);
    parent->__x = N::wren_window_get_x(handle);
    parent->__y = N::wren_window_get_y(handle);
}

void NativeWindow::tellLoss_() {
    if (lossTold_ || handle.isNull()) return;
    const auto* lost = runtime::native::findEntry("wren_window_lost_reason");
    if (!lost || lost->signature != "oo") return;
    const Value reason = reinterpret_cast<runtime::native::FunctionType<"oo">>(lost->function)(handle);
    if (!reason.isString()) return;
    lossTold_ = true;
    utils::Log::warn("The window was lost to " + reason.asString() + "; it closes as if its close button were pressed",
                     utils::PosInfos("wren._internal.backend.native.NativeWindow", "close"));
}

void NativeWindow::close() {
    if (closing) return;
    closing = true;
    // Before the listeners: the last window's close ends the program while they run.
    tellLoss_();
    parent->onClose->dispatch();
    if (parent->onClose->canceled) {
        closing = false;
        return;
    }
    if (!handle.isNull()) {
        N::wren_window_close(handle);
        handle = Value();
    }
    // The application hears of the close through its listener on onClose, which a caller by name
    // can take away (or replace the event): told here as well, it never keeps a closed window,
    // and the program ends when its last one closes.
    if (ui::Window* window = parent.get(); window && window->application) window->application->__onWindowClose(window);
}

void NativeWindow::contextFlip() {
    if (handle.isNull()) return;
    if (!useHardware) {
        if (cairo) graphics::cairo::CairoSurface::flush(primarySurface);
        N::wren_window_context_unlock(handle);
    }
    N::wren_window_context_flip(handle);
}

void NativeWindow::render() {
    if (handle.isNull()) return;
    N::wren_window_context_make_current(handle);
    if (useHardware) return;
    const Value lock = N::wren_window_context_lock(handle);
    if (!lock.isNull()) {
        const bool changed = cacheLock.isNull() || !(cacheLock.field("pixels") == lock.field("pixels")) ||
                             !(cacheLock.field("width") == lock.field("width")) ||
                             !(cacheLock.field("height") == lock.field("height"));
        if (changed) {
            primarySurface = graphics::cairo::CairoImageSurface::create(
                lock.field("pixels").toFloat(), 0, lock.field("width").toInt32(), lock.field("height").toInt32(),
                lock.field("pitch").toInt32());
            if (cairo) {
                cairo->recreate(primarySurface);
            } else {
                cairo = runtime::make<graphics::cairo::Cairo>(primarySurface);
            }
            if (parent->context) parent->context->cairo = cairo;
        }
    }
    cacheLock = lock;
}

ui::OptionalCursor NativeWindow::setCursor(ui::OptionalCursor value) {
    if (value == cursor) return value;
    if (!handle.isNull()) N::wren_window_set_cursor(handle, cursorId_(value));
    cursor = value;
    return value;
}

double NativeWindow::setFrameRate(double value) {
    if (!handle.isNull() && parent->application) {
        N::wren_application_set_frame_rate(parent->application->__backend->handle, value);
    }
    frameRate = value;
    return value;
}

bool NativeWindow::setFullscreen(bool value) {
    if (handle.isNull()) return value;
    const bool result = N::wren_window_set_fullscreen(handle, value);
    readGeometry();
    if (result) parent->onFullscreen->dispatch();
    return result;
}

bool NativeWindow::setTextInputEnabled(bool value) {
    if (!handle.isNull()) N::wren_window_set_text_input_enabled(handle, value);
    return value;
}

runtime::Ref<math::Rectangle> NativeWindow::setTextInputRect(const runtime::Ref<math::Rectangle>& rect) {
    if (!handle.isNull()) N::wren_window_set_text_input_rect(handle, Value(rect));
    return rect;
}

}  // namespace wren::_internal::backend::native
