// How one texture sampler reads its texture. The 3D context keeps one per sampler slot; each
// texture keeps the last one it applied and compares the next against it, so GPU texture
// parameters are only set when something changed.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display::_internal {

class SamplerState : public runtime::Object {
public:
    // Codes: wrap 0 clamp, 1 clamp x / repeat y, 2 repeat, 3 repeat x / clamp y; filter 0-3
    // anisotropic 16x/2x/4x/8x, 4 linear, 5 nearest; mipfilter 0 linear, 1 nearest, 2 none.
    explicit SamplerState(std::optional<int32_t> wrap = 0, std::optional<int32_t> filter = 5,
                          std::optional<int32_t> mipfilter = 2, double lodBias = 0, bool ignoreSampler = false,
                          bool centroid = false, bool textureAlpha = false);

    [[nodiscard]] runtime::Ref<SamplerState> clone() const;
    // Leaves ignoreSampler and mipmapGenerated alone, so a texture's kept flag survives updates.
    void copyFrom(const SamplerState* other);
    [[nodiscard]] bool equals(const SamplerState* other) const;

    bool centroid = false;
    runtime::Nullable<int32_t> filter = 5;
    bool ignoreSampler = false;
    double lodBias = 0;
    runtime::Nullable<int32_t> mipfilter = 2;
    bool mipmapGenerated = false;
    bool textureAlpha = false;
    runtime::Nullable<int32_t> wrap = 0;
};

}  // namespace heron::display::_internal
