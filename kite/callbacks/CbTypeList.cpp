#include "kite/callbacks/CbTypeList.h"

#include "kite/callbacks/CbType.h"
#include "kite/util/TIteratorClass.h"
#include "kite/util/TListClass.h"
#include "kite_impl/callbacks/KI_CbType.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::CbTypeList, "kite.callbacks.CbTypeList", runtime::Object) {
    kite::util::registerListOperations(c, {"ki_inner", "at", "toString"});
}

namespace kite::callbacks {

namespace {
[[maybe_unused]] const runtime::ClassInfo& cbTypeIteratorClass =
    kite::util::registerIteratorClass<CbTypeListTraits>("kite.callbacks.CbTypeIterator");
}

runtime::Ref<CbType> CbTypeListTraits::outerOf(kite_impl::callbacks::KI_CbType* e) {
    return e ? runtime::Ref<CbType>(e->outer) : nullptr;
}

kite_impl::callbacks::KI_CbType* CbTypeListTraits::innerOf(CbType* t) { return t ? t->ki_inner : nullptr; }

}  // namespace kite::callbacks
