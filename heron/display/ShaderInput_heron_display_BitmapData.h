// A texture input of a display shader (a sampler2D its GLSL declares): the bitmap data sampled and
// how. Binding it uploads the bitmap's texture when its pixels changed and sets the sampler state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display3D {
class Context3D;
class Program3D;
}  // namespace heron::display3D

namespace heron::display {

class BitmapData;

class ShaderInput_heron_display_BitmapData : public runtime::Object {
public:
    ShaderInput_heron_display_BitmapData();
    ~ShaderInput_heron_display_BitmapData() override;

    void __init(display3D::Context3D& context, const display3D::Program3D& program);
    // Binds `bitmap` (or `input` when null) to texture unit `unit` with the given sampling codes;
    // `reduced`: the program's no-colour-transform form is the one bound.
    void updateWith_(display3D::Context3D& context, int32_t unit, BitmapData* bitmap, std::optional<int32_t> filter,
                      std::optional<int32_t> mipFilter, std::optional<int32_t> wrap, bool reduced = false);
    void __update(display3D::Context3D& context, int32_t unit, bool reduced = false) {
        updateWith_(context, unit, nullptr, filter, mipFilter, wrap, reduced);
    }

    // Codes: filter 5 nearest, 4 linear; mipFilter 2 none; wrap 0 clamp ... 3 (see SamplerState).
    runtime::Nullable<int32_t> filter = 5;
    // Uniform location of the sampler; -1 when the program dropped it.
    int32_t index = -1;
    runtime::Ref<BitmapData> input;
    runtime::Nullable<int32_t> mipFilter = 2;
    std::string name;
    runtime::Nullable<int32_t> wrap = 0;

    // The sampler's location in the program's no-colour-transform form.
    int32_t reducedIndex_ = -1;

private:
    // The unit each of the two programs was last told, by the reduced flag.
    int32_t boundUnit_[2] = {-1, -1};
};

}  // namespace heron::display
