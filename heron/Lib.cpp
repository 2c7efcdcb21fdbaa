#include "heron/Lib.h"

#include "heron/display/MovieClip.h"

namespace heron {

runtime::Ref<display::MovieClip> Lib::__current;

display::MovieClip* Lib::get_current() {
    if (!__current) __current = runtime::make<display::MovieClip>();
    return __current.get();
}

}  // namespace heron
