// Listener records as far as callback types and callback sets read them: identity, precedence,
// the space they are in and their option types. The listeners' own behaviour (entering a space,
// handlers, events) builds on these records.
#pragma once

#include <cstdint>

namespace kite::callbacks {
class Listener;
}
namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::callbacks {

struct KI_OptionType;

struct KI_Listener {
    kite::callbacks::Listener* outer = nullptr;
    int32_t id = 0;
    int32_t type = 0;
    int32_t event = 0;
    int32_t precedence = 0;
    space::KI_Space* space = nullptr;

    // Listener order: descending precedence, then descending id.
    [[nodiscard]] static bool precedes(const KI_Listener* a, const KI_Listener* b) {
        return a->precedence > b->precedence || (a->precedence == b->precedence && a->id > b->id);
    }
};

struct KI_BodyListener : KI_Listener {
    KI_OptionType* options = nullptr;
};

struct KI_ConstraintListener : KI_Listener {
    KI_OptionType* options = nullptr;
};

struct KI_InteractionListener : KI_Listener {
    KI_OptionType* options1 = nullptr;
    KI_OptionType* options2 = nullptr;
    int32_t itype = 0;
    bool pure = false;
};

}  // namespace kite_impl::callbacks
