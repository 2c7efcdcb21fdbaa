// The framework's default sounds, stored in the executable's resources as Ogg Vorbis files:
// each class is a byte buffer over a fresh copy of its resource, which the asset library decodes
// into an audio buffer.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "wren/utils/Bytes.h"

class __ASSET__finch_sounds_beep_ogg : public wren::utils::Bytes {
    RUNTIME_CLASS(__ASSET__finch_sounds_beep_ogg);

    __ASSET__finch_sounds_beep_ogg();

    static std::string resourceName;

private:
    explicit __ASSET__finch_sounds_beep_ogg(const runtime::Ref<wren::utils::Bytes>& stored);
};

class __ASSET__finch_sounds_finch_ogg : public wren::utils::Bytes {
    RUNTIME_CLASS(__ASSET__finch_sounds_finch_ogg);

    __ASSET__finch_sounds_finch_ogg();

    static std::string resourceName;

private:
    explicit __ASSET__finch_sounds_finch_ogg(const runtime::Ref<wren::utils::Bytes>& stored);
};
