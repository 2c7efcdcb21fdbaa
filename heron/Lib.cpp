#include "heron/Lib.h"

#include <cctype>
#include <cstdio>
#include <exception>

#include "heron/display/Application.h"
#include "heron/display/MovieClip.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "heron/net/URLRequest.h"
#include "runtime/Exception.h"
#include "wren/app/Application.h"
#include "wren/system/System.h"
#include "wren/system/Timer.h"

namespace heron {

namespace {
namespace lib_detail {

// Every byte but letters, digits and ! ' ( ) * - . _ as %XX.
std::string encodeComponent(const std::string& text) {
    std::string out;
    for (const unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '!' || ch == '\'' || ch == '(' || ch == ')' || ch == '*' || ch == '-' ||
            ch == '.' || ch == '_') {
            out.push_back(static_cast<char>(ch));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            out += escaped;
        }
    }
    return out;
}

bool isBrowserAddress(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace lib_detail
}  // namespace

std::map<uint32_t, runtime::Ref<wren::system::Timer>> Lib::__timers;

display::MovieClip* Lib::get_current() {
    auto& current = utils::_internal::Lib::current;
    if (!current) current = runtime::make<display::MovieClip>();
    return current.get();
}

display::Application* Lib::get_application() { return utils::_internal::Lib::application.lock().get(); }

int32_t Lib::getTimer() { return timer_ ? timer_() : wren::system::System::getTimer(); }

std::optional<std::string> Lib::navigationURL_(const net::URLRequest& request) {
    std::optional<std::string> url = request.url;
    const runtime::DynamicObject* variables = request.data.asAnonymous();
    if (!variables) return url;
    std::string query;
    for (const auto& [name, value] : variables->fields()) {
        if (!query.empty()) query += "&";
        query += lib_detail::encodeComponent(name) + "=" + lib_detail::encodeComponent(value.toString());
    }
    std::string base = url.value_or("null");
    return base + (base.find('?') == std::string::npos ? "?" : "&") + query;
}

void Lib::navigateToURL(const runtime::Ref<net::URLRequest>& request, const std::optional<std::string>& window) {
    const std::string target = window.value_or("_blank");
    const std::optional<std::string> url = navigationURL_(*request);
    if (!url || !lib_detail::isBrowserAddress(*url)) return;
    wren::system::System::openURL(url, target);
}

void Lib::getURL(const runtime::Ref<net::URLRequest>& request, const std::optional<std::string>& target) {
    navigateToURL(request, target);
}

uint32_t Lib::setTimeout(runtime::DynamicFunction closure, int32_t delay, const std::optional<std::vector<runtime::Value>>& args) {
    const uint32_t id = ++__lastTimerID;
    auto timer = runtime::make<wren::system::Timer>();
    wren::system::Timer* self = timer.get();
    timer->run = [self, id, closure = std::move(closure), args = args.value_or(std::vector<runtime::Value>())] {
        self->stop();
        // Held for the call: the entry below is the timer's last owner besides the running list.
        runtime::Ref<wren::system::Timer> held(self);
        __timers.erase(id);
        auto* errorStage = events::EventDispatcher::errorStage_ ? events::EventDispatcher::errorStage_() : nullptr;
        auto* uncaught = errorStage ? errorStage->getUncaughtErrorEvents_() : nullptr;
        if (uncaught && uncaught->__enabled) {
            try {
                closure(args);
            } catch (...) {
                errorStage->__handleError(std::current_exception());
            }
        } else {
            closure(args);
        }
    };
    timer->start(static_cast<double>(delay));
    __timers[id] = timer;
    return id;
}

}  // namespace heron

RUNTIME_REGISTER_CLASS(heron::Lib, "heron.Lib", runtime::Object) {
    using heron::Lib;
    using runtime::Args;
    using runtime::Value;
    c.staticField("__lastTimerID", &Lib::__lastTimerID);
    c.staticField("__timers", [] { return runtime::toValue(Lib::__timers); }, [](const Value& v) {
        Lib::__timers = runtime::fromValue<std::map<uint32_t, runtime::Ref<wren::system::Timer>>>(v);
    });
    c.staticField("current", [] { return Value(Lib::get_current()); });
    c.staticField("application", [] { return Value(Lib::get_application()); });
    c.staticMethod("get_current", 0, [](Args) { return Value(Lib::get_current()); });
    c.staticMethod("get_application", 0, [](Args) { return Value(Lib::get_application()); });
    c.staticMethod("getTimer", 0, [](Args) { return Value(Lib::getTimer()); });
    c.staticMethod("navigateToURL", 2, [](Args a) {
        Lib::navigateToURL(runtime::arg<runtime::Ref<heron::net::URLRequest>>(a, 0), runtime::arg<std::optional<std::string>>(a, 1));
        return Value();
    });
    c.staticMethod("getURL", 2, [](Args a) {
        Lib::getURL(runtime::arg<runtime::Ref<heron::net::URLRequest>>(a, 0), runtime::arg<std::optional<std::string>>(a, 1));
        return Value();
    });
    c.staticMethod("setTimeout", 3, [](Args a) {
        const Value fn = a.empty() ? Value() : a[0];
        const runtime::DynamicFunction* closure = fn.asFunction();
        auto args = runtime::arg<std::optional<std::vector<Value>>>(a, 2);
        const uint32_t id = Lib::setTimeout(closure ? *closure : runtime::DynamicFunction(), runtime::arg<int32_t>(a, 1), args);
        return Value(static_cast<int32_t>(id));
    });
}
