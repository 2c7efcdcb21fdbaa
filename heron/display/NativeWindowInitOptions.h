// The options a native window is made from: an existing window to follow, or the owner,
// resizability and frame style of a window to open.
#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::ui {
class Window;
}

namespace heron::display {

class NativeWindow;

class NativeWindowInitOptions : public runtime::Object {
    RUNTIME_CLASS(NativeWindowInitOptions);

    NativeWindowInitOptions();
    ~NativeWindowInitOptions() override;

    runtime::Ref<NativeWindow> owner;
    bool resizable = true;
    // 1 asks for a window without frame.
    runtime::Value systemChrome = runtime::Value(2);
    runtime::Ref<wren::ui::Window> __window;
};

}  // namespace heron::display
