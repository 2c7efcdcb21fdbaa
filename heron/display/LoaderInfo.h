// The load information of the running application (the root clip's) or of a loader's content:
// progress in bytes, parameters, the application domain and the dispatcher of uncaught errors.
// The start-up preloading reports through `__update` and `__complete`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "heron/display/BackLink.h"
#include "heron/events/EventDispatcher.h"
#include "heron/events/UncaughtErrorEvents.h"
#include "heron/system/ApplicationDomain.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::display {

class DisplayObject;
class Loader;

class LoaderInfo : public events::EventDispatcher {
    RUNTIME_CLASS(LoaderInfo);

    // Domain, counts, flags and parameters only; what `create` adds stays null.
    LoaderInfo();
    ~LoaderInfo() override;

    // A loader's content information, or the application's with a null loader.
    [[nodiscard]] static runtime::Ref<LoaderInfo> create(Loader* loader);

    // Stores both counts, then sends "progress".
    void __update(int32_t bytesLoaded, int32_t bytesTotal);
    // Once only: a last "progress" with the loaded count raised to the total, then "complete".
    void __complete();

    runtime::Ref<system::ApplicationDomain> applicationDomain;
    int32_t bytesLoaded = 0;
    int32_t bytesTotal = 0;
    bool childAllowsParent = true;
    // Back-links: the content holds its load information, the loader owns its content
    // information; each reads null once its object is gone.
    BackLink<DisplayObject> content;
    BackLink<Loader> loader;
    runtime::Value parameters;
    runtime::Ref<events::UncaughtErrorEvents> uncaughtErrorEvents;
    runtime::Nullable<std::string> url;
    bool __completed = false;

    static inline std::string __rootURL;
};

}  // namespace heron::display
