#include "wren/text/harfbuzz/HBFeature.h"

#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz {

RUNTIME_REGISTER_CLASS(HBFeature, "wren.text.harfbuzz.HBFeature", runtime::Object) {}

}  // namespace wren::text::harfbuzz
