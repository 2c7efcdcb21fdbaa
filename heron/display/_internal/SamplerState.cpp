#include "heron/display/_internal/SamplerState.h"

namespace heron::display::_internal {

SamplerState::SamplerState(std::optional<int32_t> wrap, std::optional<int32_t> filter,
                           std::optional<int32_t> mipfilter, double lodBias, bool ignoreSampler, bool centroid,
                           bool textureAlpha)
    : centroid(centroid), filter(filter.value_or(5)), ignoreSampler(ignoreSampler), lodBias(lodBias),
      mipfilter(mipfilter.value_or(2)), textureAlpha(textureAlpha), wrap(wrap.value_or(0)) {}

runtime::Ref<SamplerState> SamplerState::clone() const {
    auto copy = runtime::make<SamplerState>(wrap, filter, mipfilter, lodBias, ignoreSampler, centroid, textureAlpha);
    copy->mipmapGenerated = mipmapGenerated;
    return copy;
}

void SamplerState::copyFrom(const SamplerState* other) {
    if (!other || other->ignoreSampler) return;
    wrap = other->wrap;
    filter = other->filter;
    mipfilter = other->mipfilter;
    lodBias = other->lodBias;
    centroid = other->centroid;
    textureAlpha = other->textureAlpha;
}

bool SamplerState::equals(const SamplerState* other) const {
    if (!other) return false;
    return wrap == other->wrap && filter == other->filter && mipfilter == other->mipfilter &&
           lodBias == other->lodBias && textureAlpha == other->textureAlpha;
}

}  // namespace heron::display::_internal
