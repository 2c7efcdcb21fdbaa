// Base of the display layer's filters: how far a filter's output reaches beyond the filtered
// object on each side. Display objects keep their own clones and grow their filter bounds by these.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::filters {

class BitmapFilter : public runtime::Object {
    RUNTIME_CLASS(BitmapFilter);

    BitmapFilter() = default;

    // A filter with the default settings.
    [[nodiscard]] virtual runtime::Ref<BitmapFilter> clone() const;

    int32_t __bottomExtension = 0;
    int32_t __leftExtension = 0;
    int32_t __rightExtension = 0;
    int32_t __topExtension = 0;
    bool __renderDirty = false;
};

}  // namespace heron::filters
