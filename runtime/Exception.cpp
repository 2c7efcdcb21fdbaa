#include "runtime/Exception.h"

#include <cstdio>

namespace runtime {

namespace {
FatalReporter& fatalReporter() {
    static FatalReporter reporter;
    return reporter;
}
}  // namespace

void setFatalReporter(FatalReporter reporter) { fatalReporter() = std::move(reporter); }

int reportUncaught(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (auto& reporter = fatalReporter()) {
        try {
            reporter("Error", text);
        } catch (...) {
            // The report itself must never turn a clean error exit into a crash.
        }
    }
    return -1;
}

int runMain(const std::function<int()>& body) {
    try {
        return body();
    } catch (const Exception& e) {
        return reportUncaught(e.toString());
    } catch (const std::exception& e) {
        return reportUncaught(e.what());
    } catch (...) {
        return reportUncaught("Unknown exception");
    }
}

}  // namespace runtime
