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

using util::KI_HandleFields;
using util::linkedHandle;
using util::registerHandleClass;

// Records reached by name only as the value of a public object's ki_inner or ki_inner_zn: the
// system's own names.
[[maybe_unused]] const runtime::ClassInfo& shapeClass = registerHandleClass<KI_HandleFor<KI_Shape>>(
    "kite_impl.shape.KI_Shape", &KI_HandleFor<phys::KI_Interactor>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_Shape>>&) {});
[[maybe_unused]] const runtime::ClassInfo& circleClass =
    registerHandleClass<KI_HandleFor<KI_Circle>>("kite_impl.shape.KI_Circle", &KI_HandleFor<KI_Shape>::classInfo,
                                                 [](runtime::ClassBuilder<KI_HandleFor<KI_Circle>>&) {});
[[maybe_unused]] const runtime::ClassInfo& polygonClass =
    registerHandleClass<KI_HandleFor<KI_Polygon>>("kite_impl.shape.KI_Polygon", &KI_HandleFor<KI_Shape>::classInfo,
                                                  [](runtime::ClassBuilder<KI_HandleFor<KI_Polygon>>&) {});
[[maybe_unused]] const runtime::ClassInfo& edgeClass = registerHandleClass<KI_HandleFor<KI_Edge>>(
    "kite_impl.shape.KI_Edge", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Edge>>&) {});

}  // namespace

}  // namespace kite_impl::shape
