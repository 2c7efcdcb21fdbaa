// A label and a value of a debug text, taken from `_pool` by whoever builds the text and handed
// back by FinStringUtil::getDebugString, so that text forms allocate no records.
#pragma once

#include <optional>
#include <string>

#include "finch/util/FinPool.h"
#include "finch/util/IFinDestroyable.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util {

class LabelValuePair : public runtime::Object, public IFinDestroyable {
    RUNTIME_CLASS(LabelValuePair);

    LabelValuePair() = default;

    void destroy() override {
        label.reset();
        value = nullptr;
    }

    runtime::Nullable<std::string> label;
    runtime::Value value;

    static runtime::Ref<FinPool<LabelValuePair>> _pool;
};

}  // namespace finch::util

// Compiled once, in LabelValuePair.cpp, not in every file that includes this header.
extern template class finch::util::FinPool<finch::util::LabelValuePair>;
