// Listener records: identity, kind, event, precedence and the space they are in, with the option
// types the callback sets read. The kinds' own registration (their addedToSpace and
// removedFromSpace) and handlers build on these records.
#pragma once

#include <cstdint>

#include "kite_impl/KI_ID.h"

namespace kite::callbacks {
class Listener;
}
namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::callbacks {

struct KI_OptionType;
struct KI_BodyListener;
struct KI_ConstraintListener;
struct KI_InteractionListener;

struct KI_Listener {
    kite::callbacks::Listener* outer = nullptr;
    int32_t id = 0;
    int32_t type = 0;
    int32_t event = 0;
    int32_t precedence = 0;
    KI_BodyListener* body = nullptr;
    KI_ConstraintListener* constraint = nullptr;
    KI_InteractionListener* interaction = nullptr;
    space::KI_Space* space = nullptr;

    KI_Listener();
    virtual ~KI_Listener() = default;
    KI_Listener(const KI_Listener&) = delete;
    KI_Listener& operator=(const KI_Listener&) = delete;

    virtual void addedToSpace() {}
    virtual void removedFromSpace() {}

    // Listener order: descending precedence, then descending id.
    [[nodiscard]] static bool precedes(const KI_Listener* a, const KI_Listener* b) {
        return a->precedence > b->precedence || (a->precedence == b->precedence && a->id > b->id);
    }
};

struct KI_BodyListener : KI_Listener {
    KI_OptionType* options = nullptr;
    KI_BodyListener() {
        type = 0;
        body = this;
    }
};

struct KI_ConstraintListener : KI_Listener {
    KI_OptionType* options = nullptr;
    KI_ConstraintListener() {
        type = 1;
        constraint = this;
    }
};

// Interaction (type 2) and pre (type 3) listeners.
struct KI_InteractionListener : KI_Listener {
    KI_OptionType* options1 = nullptr;
    KI_OptionType* options2 = nullptr;
    int32_t itype = 0;
    bool pure = false;
    explicit KI_InteractionListener(int32_t kind = 2) {
        type = kind;
        interaction = this;
    }
};

inline KI_Listener::KI_Listener() : id(KI_ID::Listener()) {}

}  // namespace kite_impl::callbacks
