// Identifier counters of the engine's records, one per kind. A record takes its id once, in its
// constructor, and keeps it through any reuse from a free list; ids are never handed back.
#pragma once

#include <cstdint>

namespace kite_impl {

struct KI_ID {
    static inline int32_t _Interactor = 0;
    static inline int32_t _Constraint = 0;
    static inline int32_t _CbType = 0;
    static inline int32_t _CbSet = 0;
    static inline int32_t _Listener = 0;

    // Each returns its counter and then advances it (wrapping, never trapping, past 2^31 - 1).
    static int32_t Interactor() { return next(_Interactor); }
    static int32_t Constraint() { return next(_Constraint); }
    static int32_t CbType() { return next(_CbType); }
    static int32_t CbSet() { return next(_CbSet); }
    static int32_t Listener() { return next(_Listener); }

private:
    static int32_t next(int32_t& counter) {
        const int32_t id = counter;
        counter = int32_t(uint32_t(counter) + 1u);
        return id;
    }
};

}  // namespace kite_impl
