// Process entry: the runtime's top-level handler around the start-up.
#include "ApplicationMain.h"
#include "heron/desktop/NativeApplication.h"
#include "native/system/StartHeap.h"
#include "runtime/Exception.h"

// Before any other initialiser of the program, so that the class registry and the entry table
// are built in the reserved heap too.
[[gnu::constructor(101)]] static void reserveHeap() { native::system::reserveStartHeap(); }

int main() {
    const int code = runtime::runMain([] {
        ApplicationMain::main();
        return 0;
    });
    // A window still open here (the exit was cancelled, or an error ended the loop) is held by the
    // desktop application; its stage must leave the class-wide device lists while they still
    // exist, not during the static teardown that runs after this.
    heron::desktop::NativeApplication::__nativeApplication = nullptr;
    return code;
}
