#include "heron/display3D/_internal/_ShaderBytecodeConverter/SamplerRegister.h"

namespace heron::display3D::_internal::_ShaderBytecodeConverter {

SamplerRegister SamplerRegister::parse(uint64_t token) {
    SamplerRegister r;
    const auto field = [token](int shift, uint64_t mask) { return static_cast<int32_t>((token >> shift) & mask); };
    r.n = field(0, 0xFFFF);
    r.b = static_cast<int8_t>(field(16, 0xFF));
    r.t = field(40, 0xF);
    r.d = field(44, 0xF);
    r.s = field(48, 0xF);
    r.w = field(52, 0xF);
    r.m = field(56, 0xF);
    r.f = field(60, 0xF);
    return r;
}

runtime::Ref<display::_internal::SamplerState> SamplerRegister::toSamplerState() const {
    const int32_t filter = f == 0 ? 5 : 4;
    const int32_t mipfilter = m == 0 ? 2 : m == 1 ? 1 : 0;
    const int32_t wrap = w == 0 ? 0 : 2;
    const bool ignoreSampler = (s & 4) != 0;
    const bool centroid = (s & 1) != 0;
    const bool textureAlpha = t == 2;
    return runtime::make<display::_internal::SamplerState>(wrap, filter, mipfilter, b / 8.0, ignoreSampler, centroid,
                                                           textureAlpha);
}

}  // namespace heron::display3D::_internal::_ShaderBytecodeConverter
