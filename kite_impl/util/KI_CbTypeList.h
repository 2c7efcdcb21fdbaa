// Record behind kite::callbacks::CbTypeList.
#pragma once

#include "kite/callbacks/CbTypeList.h"
#include "kite_impl/util/KI_TList.h"

namespace kite_impl::util {

using KI_CbTypeList = KI_TList<kite::callbacks::CbTypeListTraits>;

}  // namespace kite_impl::util
