#include "kite/phys/BodyList.h"

#include "kite/phys/Body.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/phys/KI_Body.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::phys::BodyList, "kite.phys.BodyList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "length", "has", "at", "push", "unshift", "add", "pop", "shift",
                                           "remove", "clear", "iterator", "toString"});
}

namespace kite::phys {

namespace {
[[maybe_unused]] const runtime::ClassInfo& bodyIteratorClass =
    kite::util::registerIteratorClass<BodyListTraits>("kite.phys.BodyIterator");
}

runtime::Ref<Body> BodyListTraits::outerOf(kite_impl::phys::KI_Body* e) { return e ? runtime::Ref<Body>(e->outer) : nullptr; }

kite_impl::phys::KI_Body* BodyListTraits::innerOf(Body* p) { return p ? p->ki_inner : nullptr; }

}  // namespace kite::phys
