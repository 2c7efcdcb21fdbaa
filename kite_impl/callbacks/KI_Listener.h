// Listener records: identity, kind, event, precedence and the space they are in, with the option
// types the callback sets read and the handlers the callback queue calls. Entering a space, a
// record registers in the listener lists of the callback types its option types include and
// takes over every edit of those option types, so the lists always follow the current includes.
#pragma once

#include <cstdint>

#include "kite_impl/KI_ID.h"
#include "kite_impl/util/ZNPList_T.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"

namespace kite::callbacks {
class Listener;
class BodyListener;
class ConstraintListener;
class InteractionListener;
class PreListener;
class BodyCallback;
class ConstraintCallback;
class InteractionCallback;
class PreCallback;
class PreFlag;
}  // namespace kite::callbacks
namespace kite_impl::space {
struct KI_Space;
}

namespace kite_impl::callbacks {

struct KI_OptionType;
struct KI_CbType;
struct KI_CbSet;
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

    // The space's listener list and queued callback records keep the public listener alive.
    void ki_retain();
    void ki_release();
};

// Body (type 0) and constraint (type 1) listeners register the same way; the kind picks the
// callback type's list and the callback set's dirty flag.
struct KI_BodyListener : KI_Listener {
    kite::callbacks::BodyListener* outer_zn = nullptr;
    KI_OptionType* options = nullptr;
    runtime::Function<void(kite::callbacks::BodyCallback*)> handler;

    KI_BodyListener() {
        type = 0;
        body = this;
    }
    KI_BodyListener(KI_OptionType* options, int32_t event,
                    runtime::Function<void(kite::callbacks::BodyCallback*)> handler);

    void addedToSpace() override;
    void removedFromSpace() override;
    void cbtype_change(KI_CbType* cb, bool included, bool added);
};

struct KI_ConstraintListener : KI_Listener {
    kite::callbacks::ConstraintListener* outer_zn = nullptr;
    KI_OptionType* options = nullptr;
    runtime::Function<void(kite::callbacks::ConstraintCallback*)> handler;

    KI_ConstraintListener() {
        type = 1;
        constraint = this;
    }
    KI_ConstraintListener(KI_OptionType* options, int32_t event,
                          runtime::Function<void(kite::callbacks::ConstraintCallback*)> handler);

    void addedToSpace() override;
    void removedFromSpace() override;
    void cbtype_change(KI_CbType* cb, bool included, bool added);
};

// Interaction (type 2) and pre (type 3) listeners.
struct KI_InteractionListener : KI_Listener {
    kite::callbacks::InteractionListener* outer_zni = nullptr;
    kite::callbacks::PreListener* outer_znp = nullptr;
    int32_t itype = 0;
    KI_OptionType* options1 = nullptr;
    KI_OptionType* options2 = nullptr;
    runtime::Function<void(kite::callbacks::InteractionCallback*)> handleri;
    bool allowSleepingCallbacks = false;
    bool pure = false;
    runtime::Function<runtime::Ref<kite::callbacks::PreFlag>(kite::callbacks::PreCallback*)> handlerp;

    explicit KI_InteractionListener(int32_t kind = 2) {
        type = kind;
        interaction = this;
    }
    KI_InteractionListener(KI_OptionType* options1, KI_OptionType* options2, int32_t event, int32_t kind);

    void addedToSpace() override;
    void removedFromSpace() override;
    void cbtype_change(KI_OptionType* options, KI_CbType* type, bool included, bool added);
    void cbtype_change1(KI_CbType* type, bool included, bool added);
    void cbtype_change2(KI_CbType* type, bool included, bool added);
    // Tells the space every pair of callback sets for which this listener alone applies.
    void with_uniquesets(bool fresh);

    // Scratch lists of with_uniquesets, empty between calls.
    static inline util::ZNPList_T<KI_CbType> UCbType;
    static inline util::ZNPList_T<KI_CbType> VCbType;
    static inline util::ZNPList_T<KI_CbType> WCbType;
    static inline util::ZNPList_T<KI_CbSet> UCbSet;
    static inline util::ZNPList_T<KI_CbSet> VCbSet;
    static inline util::ZNPList_T<KI_CbSet> WCbSet;
};

inline KI_Listener::KI_Listener() : id(KI_ID::Listener()) {}

}  // namespace kite_impl::callbacks
