#include "heron/media/ID3Info.h"

#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(heron::media::ID3Info, "heron.media.ID3Info", runtime::Object) {
    using heron::media::ID3Info;
    c.field("artist", &ID3Info::artist).field("songName", &ID3Info::songName);
}
