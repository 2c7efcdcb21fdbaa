// Process entry: the runtime's top-level handler around the generated start-up.
#include <cstdio>

#include "runtime/Exception.h"

int main(int argc, char** argv) {
    return runtime::runMain([] {
        std::puts("Quobbler: the game is not built yet; nothing to open.");
        return 0;
    });
}
