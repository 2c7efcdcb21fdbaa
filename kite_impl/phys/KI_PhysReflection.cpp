// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite_impl/phys/KI_Body.h"
#include "kite_impl/phys/KI_Compound.h"
#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/phys/KI_Material.h"
#include "runtime/ClassInfo.h"

namespace kite_impl::phys {

namespace {

KITE_RECORD_CLASS(KI_Body, "kite_impl.phys.KI_Body") { c.readWrite("nomove", &R::nomove); }

KITE_RECORD_CLASS(KI_Interactor, "kite_impl.phys.KI_Interactor") {}

// Records reached by name only as the value of a public object's ki_inner: the system's own names.
KITE_RECORD_CLASS(KI_Compound, "kite_impl.phys.KI_Compound") {}
KITE_RECORD_CLASS(KI_Material, "kite_impl.phys.KI_Material") {}
KITE_RECORD_CLASS(KI_FluidProperties, "kite_impl.phys.KI_FluidProperties") {}

}  // namespace

}  // namespace kite_impl::phys
