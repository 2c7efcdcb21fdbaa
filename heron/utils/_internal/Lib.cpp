#include "heron/utils/_internal/Lib.h"

#include "heron/display/MovieClip.h"
#include "heron/display/Application.h"

namespace heron::utils::_internal {

runtime::Weak<display::Application> Lib::application;
runtime::Ref<display::MovieClip> Lib::current;

}  // namespace heron::utils::_internal

RUNTIME_REGISTER_CLASS(heron::utils::_internal::Lib, "heron.utils._internal.Lib", runtime::Object) {
    using heron::utils::_internal::Lib;
    c.staticField("application", &Lib::application);
    c.staticField("current", &Lib::current);
}
