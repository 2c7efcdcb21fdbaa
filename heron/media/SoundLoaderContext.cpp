#include "heron/media/SoundLoaderContext.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::media::SoundLoaderContext, "heron.media.SoundLoaderContext", runtime::Object) {}
