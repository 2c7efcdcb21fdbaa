#include "heron/display/ShaderInput_heron_display_BitmapData.h"

#include "heron/display/BitmapData.h"
#include "heron/display3D/Context3D.h"

namespace heron::display {

ShaderInput_heron_display_BitmapData::ShaderInput_heron_display_BitmapData() = default;
ShaderInput_heron_display_BitmapData::~ShaderInput_heron_display_BitmapData() = default;

void ShaderInput_heron_display_BitmapData::__init(display3D::Context3D&, const display3D::Program3D& program) {
    index = program.getUniformLocation_(name);
    reducedIndex_ = program.noColorTransform_ ? program.noColorTransform_->getUniformLocation_(name) : -1;
    boundUnit_[0] = boundUnit_[1] = -1;
}

void ShaderInput_heron_display_BitmapData::updateWith_(display3D::Context3D& context, int32_t unit, BitmapData* bitmap,
                                                        std::optional<int32_t> filter_,
                                                        std::optional<int32_t> mipFilter_,
                                                        std::optional<int32_t> wrap_, bool reduced) {
    BitmapData* source = bitmap ? bitmap : input.get();
    if (!source) {
        context.setTextureAt(unit, nullptr);
        return;
    }
    auto texture = source->getTexture(&context);
    context.setTextureAt(unit, texture);
    context.setSamplerStateAt(unit, wrap_.value_or(0), filter_.value_or(5), mipFilter_.value_or(2));
    // The sampler's unit is program state: send it once per link.
    const int32_t location = reduced ? reducedIndex_ : index;
    int32_t& bound = boundUnit_[reduced ? 1 : 0];
    if (location >= 0 && bound != unit) {
        context.gl->uniform1i(location, unit);
        bound = unit;
    }
}

}  // namespace heron::display
