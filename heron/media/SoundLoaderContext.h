// The loader options a sound accepts and ignores.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::media {

class SoundLoaderContext : public runtime::Object {
    RUNTIME_CLASS(SoundLoaderContext);

    SoundLoaderContext() = default;
};

}  // namespace heron::media
