#include "kite/geom/Winding.h"

#include "kite_impl/util/KI_Flags.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::geom::Winding, "kite.geom.Winding", runtime::Object) {
    // Values come from their accessors; an instance made by name is none of them.
}

namespace kite::geom {

using kite_impl::util::KI_Flags;

runtime::Ref<Winding> Winding::get_UNDEFINED() { return KI_Flags::obtain(KI_Flags::Winding_UNDEFINED); }

runtime::Ref<Winding> Winding::get_CLOCKWISE() { return KI_Flags::obtain(KI_Flags::Winding_CLOCKWISE); }

runtime::Ref<Winding> Winding::get_ANTICLOCKWISE() { return KI_Flags::obtain(KI_Flags::Winding_ANTICLOCKWISE); }

std::string Winding::toString() const {
    if (this == get_UNDEFINED().get()) return "UNDEFINED";
    if (this == get_CLOCKWISE().get()) return "CLOCKWISE";
    if (this == get_ANTICLOCKWISE().get()) return "ANTICLOCKWISE";
    return "";
}

}  // namespace kite::geom
