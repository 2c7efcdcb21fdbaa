#include "heron/Lib.h"

#include "heron/display/MovieClip.h"
#include "wren/system/System.h"

namespace heron {

runtime::Ref<display::MovieClip> Lib::__current;

display::MovieClip* Lib::get_current() {
    if (!__current) __current = runtime::make<display::MovieClip>();
    return __current.get();
}

int32_t Lib::getTimer() { return __timer ? __timer() : wren::system::System::getTimer(); }

}  // namespace heron
