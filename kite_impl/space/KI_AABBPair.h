// A broad-phase pair of shapes whose boxes overlap, with the arbiter made for it (if any).
#pragma once

namespace kite_impl::dynamics {
struct KI_Arbiter;
}

namespace kite_impl::space {

struct KI_AABBPair {
    dynamics::KI_Arbiter* arb = nullptr;
};

}  // namespace kite_impl::space
