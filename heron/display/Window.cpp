#include "heron/display/Window.h"

#include <optional>

#include "heron/display/Application.h"
#include "heron/display/LoaderInfo.h"
#include "heron/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace heron::display {

namespace {
namespace display_window_detail {

// A missing entry reads as null.
runtime::Value entry(const runtime::Value& record, const char* name) {
    return record.hasField(name) ? record.field(name) : runtime::Value();
}

// The background the attributes ask for, read before the window backend writes its own default
// (0) into a context record that has none: a window that names no background is white.
runtime::Value backgroundOf(const runtime::Value& attributes) {
    const runtime::Value context = entry(attributes, "context");
    if (context.isObject() && context.hasField("background")) return context.field("background");
    return runtime::Value(0xFFFFFF);
}

}  // namespace display_window_detail
}  // namespace

Window::Window(Application* application, const runtime::Value& attributes)
    : Window(application, attributes, display_window_detail::backgroundOf(attributes)) {}

Window::Window(Application* application, const runtime::Value& attributes, const runtime::Value& background)
    : wren::ui::Window(application, attributes) {
    using display_window_detail::entry;
    // The base class keeps the attributes (an empty record for null).
    const runtime::Value& given = __attributes;
    std::optional<int32_t> color;
    if (!background.isNull()) color = background.toInt32();
    auto made = runtime::make<Stage>(this, color);
    stage = made;

    if (given.hasField("parameters")) {
        // Start-up parameters are a convenience: without load information they are dropped.
        try {
            if (LoaderInfo* info = made->get_loaderInfo()) info->parameters = given.field("parameters");
        } catch (...) {}
    }
    made->__setLogicalSize(entry(given, "width").toInt32(), entry(given, "height").toInt32());
    if (given.hasField("resizable")) {
        const runtime::Value resizable = given.field("resizable");
        if (resizable.isNull() || (resizable.isBool() && !resizable.toBool())) made->set_scaleMode(3);
    }
    application->addModule(made.get());
}

Window::~Window() = default;

void Window::close() {
    wren::ui::Window::close();
    if (onClose->canceled || !stage) return;
    // Held: dropping the window's reference may end the stage while it unsubscribes.
    runtime::Ref<runtime::Object> held = stage;
    if (application) application->removeModule(dynamic_cast<Stage*>(held.get()));
    stage = nullptr;
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::Window, "heron.display.Window", wren::ui::Window) {
    using heron::display::Window;
    c.method("close", &Window::close);
    c.constructor([](runtime::Args a) {
        return runtime::make<Window>(runtime::arg<heron::display::Application*>(a, 0),
                                     a.size() > 1 ? a[1] : runtime::Value());
    });
}
