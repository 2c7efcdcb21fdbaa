#include "finch/util/helpers/FinRangeBounds.h"

#include "finch/util/helpers/FinBounds.h"
#include "finch/util/helpers/FinRange.h"

// Made by name, the value holders keep dynamic values.
namespace {
const runtime::ClassRegistrar rangeRegistrar(&finch::util::helpers::FinRange<runtime::Value>::classInfo);
const runtime::ClassRegistrar boundsRegistrar(&finch::util::helpers::FinBounds<runtime::Value>::classInfo);
const runtime::ClassRegistrar rangeBoundsRegistrar(&finch::util::helpers::FinRangeBounds<runtime::Value>::classInfo);
}  // namespace
