// A framework text format applied to the characters from `range.start` to `range.end`.
#pragma once

#include <cstdint>

#include "finch/util/helpers/FinRange.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::text {
class FinTextFormat;
}

namespace finch::text::_FinText {

class FinTextFormatRange : public runtime::Object {
    RUNTIME_CLASS(FinTextFormatRange);

    FinTextFormatRange(runtime::Ref<FinTextFormat> format, int32_t start, int32_t end);
    ~FinTextFormatRange() override;

    runtime::Ref<util::helpers::FinRange<int32_t>> range;
    runtime::Ref<FinTextFormat> format;
};

}  // namespace finch::text::_FinText
