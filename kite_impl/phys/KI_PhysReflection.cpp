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

using util::KI_HandleFields;
using util::linkedHandle;
using util::registerHandleClass;

[[maybe_unused]] const runtime::ClassInfo& bodyClass = registerHandleClass<KI_HandleFor<KI_Body>>(
    "kite_impl.phys.KI_Body", &KI_HandleFor<kite_impl::phys::KI_Interactor>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_Body>>& c) {
        using H = KI_HandleFor<KI_Body>;
        using R = KI_Body;
        KI_HandleFields<H> f{c};
        f.readWrite("nomove", &R::nomove);
    });

[[maybe_unused]] const runtime::ClassInfo& interactorClass = registerHandleClass<KI_HandleFor<KI_Interactor>>(
    "kite_impl.phys.KI_Interactor", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Interactor>>& c) {});

// Records reached by name only as the value of a public object's ki_inner: the system's own names.
[[maybe_unused]] const runtime::ClassInfo& compoundClass = registerHandleClass<KI_HandleFor<KI_Compound>>(
    "kite_impl.phys.KI_Compound", &KI_HandleFor<KI_Interactor>::classInfo,
    [](runtime::ClassBuilder<KI_HandleFor<KI_Compound>>&) {});
[[maybe_unused]] const runtime::ClassInfo& materialClass = registerHandleClass<KI_HandleFor<KI_Material>>(
    "kite_impl.phys.KI_Material", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_Material>>&) {});
[[maybe_unused]] const runtime::ClassInfo& fluidPropertiesClass = registerHandleClass<KI_HandleFor<KI_FluidProperties>>(
    "kite_impl.phys.KI_FluidProperties", nullptr, [](runtime::ClassBuilder<KI_HandleFor<KI_FluidProperties>>&) {});

}  // namespace

}  // namespace kite_impl::phys
