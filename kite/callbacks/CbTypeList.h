// Public list of callback types (record: kite_impl::util::KI_CbTypeList). The engine hands these
// out read-only, as the included and excluded types of an option type.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::callbacks {
struct KI_CbType;
}

namespace kite::callbacks {

class CbType;
class CbTypeList;

struct CbTypeListTraits {
    using Elt = kite_impl::callbacks::KI_CbType;
    using Pub = CbType;
    using PubList = CbTypeList;
    [[nodiscard]] static runtime::Ref<CbType> outerOf(kite_impl::callbacks::KI_CbType* e);
    [[nodiscard]] static kite_impl::callbacks::KI_CbType* innerOf(CbType* t);
};

class CbTypeList : public kite::util::TList<CbTypeListTraits> {
    RUNTIME_CLASS(CbTypeList);
};
using CbTypeIterator = kite::util::TIterator<CbTypeListTraits>;

}  // namespace kite::callbacks
