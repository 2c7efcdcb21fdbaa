#include "kite/shape/ShapeType.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::shape::ShapeType, "kite.shape.ShapeType", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::shape {

using kite_impl::util::KI_Flags;

runtime::Ref<ShapeType> ShapeType::get_CIRCLE() { return KI_Flags::obtain(KI_Flags::ShapeType_CIRCLE); }

runtime::Ref<ShapeType> ShapeType::get_POLYGON() { return KI_Flags::obtain(KI_Flags::ShapeType_POLYGON); }

std::string ShapeType::toString() const {
    if (this == get_CIRCLE().get()) return "CIRCLE";
    if (this == get_POLYGON().get()) return "POLYGON";
    return "";
}

}  // namespace kite::shape
