#include "heron/filters/BitmapFilter.h"

#include "runtime/ClassInfo.h"

namespace heron::filters {

runtime::Ref<BitmapFilter> BitmapFilter::clone() const { return runtime::make<BitmapFilter>(); }

}  // namespace heron::filters

RUNTIME_REGISTER_CLASS(heron::filters::BitmapFilter, "heron.filters.BitmapFilter", runtime::Object) {
    using heron::filters::BitmapFilter;
    c.field("__bottomExtension", &BitmapFilter::__bottomExtension)
        .field("__leftExtension", &BitmapFilter::__leftExtension)
        .field("__rightExtension", &BitmapFilter::__rightExtension)
        .field("__topExtension", &BitmapFilter::__topExtension)
        .field("__renderDirty", &BitmapFilter::__renderDirty);
    c.method("clone", &BitmapFilter::clone);
}
