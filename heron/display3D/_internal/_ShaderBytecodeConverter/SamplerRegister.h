// A sampler declaration of the shader bytecode, as the converter decodes it from one 64-bit
// token, and the sampler state it stands for.
#pragma once

#include <cstdint>

#include "heron/display/_internal/SamplerState.h"
#include "runtime/Ref.h"

namespace heron::display3D::_internal::_ShaderBytecodeConverter {

struct SamplerRegister {
    // Bytecode codes: filter 0 nearest, 1 linear; mipmap 0 none, 1 nearest, 2 linear;
    // wrap 0 clamp, 1 repeat; special bit 0 centroid, bit 2 ignore sampler; format 0 rgba,
    // 1 compressed, 2 compressed with a separate alpha texture.
    int32_t b = 0;  // signed level-of-detail bias byte
    int32_t d = 0;  // dimension
    int32_t f = 0;  // filter
    int32_t m = 0;  // mipmap
    int32_t n = 0;  // register number
    int32_t s = 0;  // special flags
    int32_t t = 0;  // texture format
    int32_t w = 0;  // wrap

    // Decodes the sampler token's fields (number in bits 0-15, bias 16-23, dimension 44-47,
    // special 48-51, wrap 52-55, mipmap 56-59, filter 60-63, format 40-43).
    [[nodiscard]] static SamplerRegister parse(uint64_t token);
    [[nodiscard]] runtime::Ref<display::_internal::SamplerState> toSamplerState() const;
};

}  // namespace heron::display3D::_internal::_ShaderBytecodeConverter
