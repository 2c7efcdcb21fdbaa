// A colour transform in the form the image layer applies: 20 single-precision numbers, four rows
// of five (red, green, blue, alpha; the fifth column an offset in units of 1/255). The colour
// transform of the pixel operations turns one into four 256-entry lookup tables.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/utils/Float32Array.h"
#include "wren/utils/UInt8Array.h"

namespace wren::math {

// The matrix is its array; copying a ColorMatrix shares the numbers.
using ColorMatrix = runtime::Ref<utils::Float32Array>;

namespace _ColorMatrix {

// Static operations only; it derives from Object so that they can be called by name.
class ColorMatrix_Impl_ : public runtime::Object {
    RUNTIME_CLASS(ColorMatrix_Impl_);

public:
    // Each getter refills its channel's one shared table from `matrix` and returns it, so a table
    // holds the last matrix asked for: use it before asking for that channel again.
    static runtime::Ref<utils::UInt8Array> getRedTable(const ColorMatrix& matrix);
    static runtime::Ref<utils::UInt8Array> getGreenTable(const ColorMatrix& matrix);
    static runtime::Ref<utils::UInt8Array> getBlueTable(const ColorMatrix& matrix);
    // Entry 0 is always 0: a fully transparent pixel stays so whatever the offset.
    static runtime::Ref<utils::UInt8Array> getAlphaTable(const ColorMatrix& matrix);
    // The conversion to another platform's colour transform type: there is none here.
    static runtime::Value toPlatformColorTransform_(const ColorMatrix& matrix);

    static inline runtime::Ref<utils::UInt8Array> __redTable;
    static inline runtime::Ref<utils::UInt8Array> __greenTable;
    static inline runtime::Ref<utils::UInt8Array> __blueTable;
    static inline runtime::Ref<utils::UInt8Array> __alphaTable;
};

}  // namespace _ColorMatrix
}  // namespace wren::math
