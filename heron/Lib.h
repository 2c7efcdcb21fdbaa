// The display layer's static entry point: the root movie clip, the running display-layer
// application, the millisecond clock, opening a URL in the desktop's browser and one-shot
// delayed calls that fire from application updates.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/utils/_internal/Lib.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace wren::system {
class Timer;
}
namespace heron::net {
class URLRequest;
}

namespace heron {

class Lib : public runtime::Object {
    RUNTIME_CLASS(Lib);

    Lib() = default;

    // Made on first read and kept for the life of the program.
    [[nodiscard]] static display::MovieClip* get_current();
    [[nodiscard]] static display::Application* get_application();
    // Milliseconds since start, from the application layer's clock unless `timer_` is set.
    [[nodiscard]] static int32_t getTimer();
    // Opens the request's address (with its variables as the query) in the desktop's browser.
    // Only http, https and mailto addresses are handed on: anything else could make the
    // desktop's opener run a local program or open a local file.
    static void navigateToURL(const runtime::Ref<net::URLRequest>& request, const std::optional<std::string>& window = std::nullopt);
    static void getURL(const runtime::Ref<net::URLRequest>& request, const std::optional<std::string>& target = std::nullopt);
    // Calls `closure` with `args` once, at the first update at least `delay` ms from now; the
    // answer is the call's identifier, counted from 1.
    static uint32_t setTimeout(runtime::DynamicFunction closure, int32_t delay,
                               const std::optional<std::vector<runtime::Value>>& args = std::nullopt);

    // The address navigateToURL opens: the URL with a plain-object `data` encoded as its query.
    [[nodiscard]] static std::optional<std::string> navigationURL_(const net::URLRequest& request);

    // The root movie clip under its older name; the same variable.
    static inline runtime::Ref<display::MovieClip>& current_ = utils::_internal::Lib::current;
    // A clock that replaces the application layer's (tests drive time with it); null by default.
    static inline int32_t (*timer_)() = nullptr;

    static inline uint32_t __lastTimerID = 0;
    static std::map<uint32_t, runtime::Ref<wren::system::Timer>> __timers;
};

}  // namespace heron
