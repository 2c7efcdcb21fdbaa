#include "heron/filters/BitmapFilter.h"

#include "heron/display/BitmapData.h"
#include "heron/display/DisplayObjectRenderer.h"
#include "heron/display/Shader.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

namespace heron::filters {

runtime::Ref<BitmapFilter> BitmapFilter::clone() const { return runtime::make<BitmapFilter>(); }

runtime::Ref<display::BitmapData> BitmapFilter::__applyFilter(const runtime::Ref<display::BitmapData>&,
                                                              const runtime::Ref<display::BitmapData>& sourceBitmapData,
                                                              const runtime::Ref<geom::Rectangle>&,
                                                              const runtime::Ref<geom::Point>&) {
    return sourceBitmapData;
}

runtime::Ref<display::Shader> BitmapFilter::__initShader(const runtime::Ref<display::DisplayObjectRenderer>&, int32_t,
                                                         const runtime::Ref<display::BitmapData>&) {
    return nullptr;
}

}  // namespace heron::filters

RUNTIME_REGISTER_CLASS(heron::filters::BitmapFilter, "heron.filters.BitmapFilter", runtime::Object) {
    using heron::filters::BitmapFilter;
    c.field("__bottomExtension", &BitmapFilter::__bottomExtension)
        .field("__leftExtension", &BitmapFilter::__leftExtension)
        .field("__needSecondBitmapData", &BitmapFilter::__needSecondBitmapData)
        .field("__numShaderPasses", &BitmapFilter::__numShaderPasses)
        .field("__preserveObject", &BitmapFilter::__preserveObject)
        .field("__renderDirty", &BitmapFilter::__renderDirty)
        .field("__rightExtension", &BitmapFilter::__rightExtension)
        .field("__shaderBlendMode", &BitmapFilter::__shaderBlendMode)
        .field("__smooth", &BitmapFilter::__smooth)
        .field("__topExtension", &BitmapFilter::__topExtension);
    c.method("clone", &BitmapFilter::clone)
        .method("__applyFilter", &BitmapFilter::__applyFilter, runtime::mayBeNull<0,1,2,3>)
        .method("__initShader", &BitmapFilter::__initShader, runtime::mayBeNull<0,2>);
}
