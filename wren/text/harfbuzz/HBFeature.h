// An element of the feature list of a shaping call. The text layout passes no features, so the
// record carries no settings.
#pragma once

#include "runtime/ClassDecl.h"

namespace wren::text::harfbuzz {

class HBFeature : public runtime::Object {
    RUNTIME_CLASS(HBFeature);

    HBFeature() = default;
};

}  // namespace wren::text::harfbuzz
