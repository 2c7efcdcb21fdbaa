#include "finch/util/LabelValuePair.h"

#include "runtime/ClassInfo.h"

namespace finch::util {

runtime::Ref<FinPool<LabelValuePair>> LabelValuePair::_pool =
    runtime::make<FinPool<LabelValuePair>>([] { return runtime::make<LabelValuePair>(); });

}  // namespace finch::util

template class finch::util::FinPool<finch::util::LabelValuePair>;

RUNTIME_REGISTER_CLASS(finch::util::LabelValuePair, "finch.util.LabelValuePair", runtime::Object) {
    using finch::util::LabelValuePair;
    c.field("label", &LabelValuePair::label).field("value", &LabelValuePair::value);
    c.method("destroy", &LabelValuePair::destroy);
    c.staticField("_pool", &LabelValuePair::_pool);
}
