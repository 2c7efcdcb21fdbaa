// The interaction record of a pair of shapes, as far as bodies and shapes touch it: bodies list
// their arbiters, retire them when they leave a space and mark them for new material values.
#pragma once

namespace kite_impl::phys {
struct KI_Body;
}
namespace kite_impl::space {
struct KI_AABBPair;
}

namespace kite_impl::dynamics {

struct KI_Arbiter {
    bool cleared = false;
    bool active = false;
    bool invalidated = false;
    phys::KI_Body* b1 = nullptr;
    phys::KI_Body* b2 = nullptr;
    space::KI_AABBPair* pair = nullptr;
};

}  // namespace kite_impl::dynamics
