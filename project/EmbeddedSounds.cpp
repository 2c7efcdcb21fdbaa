#include "EmbeddedSounds.h"

#include "runtime/ClassInfo.h"
#include "wren/utils/Resource.h"

std::string __ASSET__finch_sounds_beep_ogg::resourceName = "__ASSET__:file___ASSET__finch_sounds_beep_ogg";

RUNTIME_REGISTER_CLASS(__ASSET__finch_sounds_beep_ogg, "__ASSET__finch_sounds_beep_ogg", wren::utils::Bytes) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_sounds_beep_ogg>(); });
}

__ASSET__finch_sounds_beep_ogg::__ASSET__finch_sounds_beep_ogg() : __ASSET__finch_sounds_beep_ogg(wren::utils::Resource::getBytes(resourceName)) {}

// Over the looked-up copy's storage: no second copy.
__ASSET__finch_sounds_beep_ogg::__ASSET__finch_sounds_beep_ogg(const runtime::Ref<wren::utils::Bytes>& stored)
    : Bytes(stored->length, stored->b) {}

std::string __ASSET__finch_sounds_finch_ogg::resourceName = "__ASSET__:file___ASSET__finch_sounds_finch_ogg";

RUNTIME_REGISTER_CLASS(__ASSET__finch_sounds_finch_ogg, "__ASSET__finch_sounds_finch_ogg", wren::utils::Bytes) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_sounds_finch_ogg>(); });
}

__ASSET__finch_sounds_finch_ogg::__ASSET__finch_sounds_finch_ogg() : __ASSET__finch_sounds_finch_ogg(wren::utils::Resource::getBytes(resourceName)) {}

// Over the looked-up copy's storage: no second copy.
__ASSET__finch_sounds_finch_ogg::__ASSET__finch_sounds_finch_ogg(const runtime::Ref<wren::utils::Bytes>& stored)
    : Bytes(stored->length, stored->b) {}
