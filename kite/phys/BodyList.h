// Public list of bodies (record: kite_impl::util::KI_BodyList), a view over an engine list.
#pragma once

#include "kite/util/TIterator.h"
#include "kite/util/TList.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace kite_impl::phys {
struct KI_Body;
}

namespace kite::phys {

class Body;
class BodyList;

struct BodyListTraits {
    using Elt = kite_impl::phys::KI_Body;
    using Pub = Body;
    using PubList = BodyList;
    [[nodiscard]] static runtime::Ref<Body> outerOf(kite_impl::phys::KI_Body* e);
    [[nodiscard]] static kite_impl::phys::KI_Body* innerOf(Body* p);
};

class BodyList : public kite::util::TList<BodyListTraits> {
    RUNTIME_CLASS(BodyList);
};
using BodyIterator = kite::util::TIterator<BodyListTraits>;

}  // namespace kite::phys
