// The records of this package as reached by name: one handle class per record (kite_impl/KI_Handles.h).
// Plain values are read by name, and written where the engine recomputes or re-reads them before use;
// links to records the engine never frees are read as handles. Hooks, other links and the engine's
// own steps are not offered: the table of the by-name surface names each with its reason.
#include "kite_impl/KI_Handles.h"

#include "kite_impl/phys/KI_Interactor.h"
#include "kite_impl/shape/KI_Circle.h"
#include "kite_impl/shape/KI_Edge.h"
#include "kite_impl/shape/KI_Polygon.h"
#include "kite_impl/shape/KI_Shape.h"
#include "runtime/ClassInfo.h"

namespace kite_impl::shape {

namespace {

// Records reached by name only as the value of a public object's ki_inner or ki_inner_zn: the
// system's own names.
KITE_RECORD_CLASS(KI_Shape, "kite_impl.shape.KI_Shape") {}
KITE_RECORD_CLASS(KI_Circle, "kite_impl.shape.KI_Circle") {}
KITE_RECORD_CLASS(KI_Polygon, "kite_impl.shape.KI_Polygon") {}
KITE_RECORD_CLASS(KI_Edge, "kite_impl.shape.KI_Edge") {}

}  // namespace

}  // namespace kite_impl::shape
