// A sound's metadata record; sounds hand out empty ones.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"

namespace heron::media {

class ID3Info : public runtime::Object {
    RUNTIME_CLASS(ID3Info);

    ID3Info() = default;

    runtime::Nullable<std::string> artist;
    runtime::Nullable<std::string> songName;
};

}  // namespace heron::media
