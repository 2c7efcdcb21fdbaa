// Text fields of the debugger: one line, not selectable, in the debugger font, sized to their text.
#pragma once

#include <cstdint>

#include "heron/display/BitmapData.h"
#include "heron/text/TextField.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace finch::system::debug {

class DebuggerUtil : public runtime::Object {
    RUNTIME_CLASS(DebuggerUtil);

    // Reflection can make one; it has nothing but the class-level operations.
    DebuggerUtil() = default;

    static runtime::Ref<heron::text::TextField> createTextField(double x = 0, double y = 0, uint32_t color = 0xFFFFFFFFu,
                                                                double size = 12);
    // The colour's low 24 bits make the text colour, its top byte the field's alpha.
    static runtime::Ref<heron::text::TextField> initTextField(const runtime::Ref<heron::text::TextField>& textField,
                                                              double x = 0, double y = 0, uint32_t color = 0xFFFFFFFFu,
                                                              double size = 12);
    static runtime::Ref<heron::display::BitmapData> fixSize(const runtime::Ref<heron::display::BitmapData>& bitmapData) {
        return bitmapData;
    }
};

}  // namespace finch::system::debug
