// Where the display layer keeps its two shared objects: the running display-layer application
// and the root movie clip. heron::Lib hands them out.
#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"

namespace heron::display {
class Application;
class MovieClip;
}

namespace heron::utils::_internal {

class Lib : public runtime::Object {
    RUNTIME_CLASS(Lib);

    Lib() = default;

    // Set by the first display-layer application made. Weak: the application owns itself.
    static runtime::Weak<display::Application> application;
    // The root movie clip, made by the application or by the first read of heron::Lib::current.
    static runtime::Ref<display::MovieClip> current;
};

}  // namespace heron::utils::_internal
