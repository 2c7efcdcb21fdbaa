#include "runtime/Exception.h"

#include "runtime/Console.h"
#include "runtime/NativeEntry.h"

namespace runtime {

namespace {
FatalReporter& fatalReporter() {
    static FatalReporter reporter;
    return reporter;
}
}  // namespace

void setFatalReporter(FatalReporter reporter) { fatalReporter() = std::move(reporter); }

int reportUncaught(const std::string& text) {
    printLine(stderr, text);
    try {
        if (auto& reporter = fatalReporter()) {
            reporter("Error", text);
        } else if (const auto* box = native::findEntry("wren_system_show_message_box")) {
            reinterpret_cast<native::FunctionType<"ssv">>(box->function)("Error", text);
        }
    } catch (...) {
        // The report itself must never turn a clean error exit into a crash.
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
    } catch (const std::string& text) {
        return reportUncaught(text);
    } catch (const char* text) {
        return reportUncaught(text ? text : "null");
    } catch (...) {
        return reportUncaught("Unknown exception");
    }
}

}  // namespace runtime
