#include "heron/display/LoaderInfo.h"

#include "heron/display/DisplayObject.h"
#include "heron/display/Loader.h"
#include "heron/events/Event.h"
#include "heron/events/ProgressEvent.h"
#include "runtime/ClassInfo.h"

namespace heron::display {

LoaderInfo::LoaderInfo()
    : events::EventDispatcher(nullptr),
      applicationDomain(system::ApplicationDomain::currentDomain),
      parameters(runtime::Value::object()) {}

LoaderInfo::~LoaderInfo() = default;

runtime::Ref<LoaderInfo> LoaderInfo::create(Loader* loader) {
    auto info = runtime::make<LoaderInfo>();
    info->uncaughtErrorEvents = runtime::make<events::UncaughtErrorEvents>();
    info->loader = loader;
    if (!loader) info->url = __rootURL;
    return info;
}

void LoaderInfo::__update(int32_t loaded, int32_t total) {
    bytesLoaded = loaded;
    bytesTotal = total;
    auto event = runtime::make<events::ProgressEvent>("progress", false, false, static_cast<double>(loaded),
                                                      static_cast<double>(total));
    dispatchEvent(*event);
}

void LoaderInfo::__complete() {
    if (__completed) return;
    if (bytesLoaded < bytesTotal) bytesLoaded = bytesTotal;
    __update(bytesLoaded, bytesTotal);
    __completed = true;
    auto event = runtime::make<events::Event>("complete", false, false);
    dispatchEvent(*event);
}

}  // namespace heron::display

RUNTIME_REGISTER_CLASS(heron::display::LoaderInfo, "heron.display.LoaderInfo", heron::events::EventDispatcher) {
    using heron::display::Loader;
    using heron::display::LoaderInfo;
    using runtime::Value;
    c.field("applicationDomain", &LoaderInfo::applicationDomain)
        .field("bytesLoaded", &LoaderInfo::bytesLoaded)
        .field("bytesTotal", &LoaderInfo::bytesTotal)
        .field("childAllowsParent", &LoaderInfo::childAllowsParent);
    // Both links are cleared by their owners; a name cannot set one they would not clear.
    c.field(
        "content", [](LoaderInfo& i) { return Value(static_cast<runtime::Object*>(i.content)); },
        [](LoaderInfo& i, const Value& v) { i.content = v.as<heron::display::DisplayObject>().get(); });
    c.field(
        "loader", [](LoaderInfo& i) { return Value(static_cast<runtime::Object*>(i.loader)); },
        [](LoaderInfo& i, const Value& v) { i.loader = v.as<heron::display::Loader>().get(); });
    c.field("parameters", &LoaderInfo::parameters)
        .field("uncaughtErrorEvents", &LoaderInfo::uncaughtErrorEvents)
        .field("url", &LoaderInfo::url)
        .field("__completed", &LoaderInfo::__completed);
    c.method("__update", &LoaderInfo::__update).method("__complete", &LoaderInfo::__complete);
    c.staticField("__rootURL", &LoaderInfo::__rootURL);
    c.staticMethod("create", 1, [](runtime::Args a) -> Value {
        return Value(LoaderInfo::create(runtime::argOr<Loader*>(a, 0, nullptr)));
    });
    c.constructor([](runtime::Args) { return runtime::make<LoaderInfo>(); });
}
