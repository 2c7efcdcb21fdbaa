// Public base of bodies, shapes and compounds: a handle over the internal interactor record.
#pragma once

#include <cstdint>
#include <string>

#include "kite_impl/util/KI_Recycler.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl::phys {
struct KI_Interactor;
}
namespace kite::callbacks {
class CbType;
}

namespace kite::phys {

class Interactor : public runtime::Object {
    RUNTIME_CLASS(Interactor);

public:
    KITE_RECYCLED_MEMORY
    kite_impl::phys::KI_Interactor* ki_inner_i = nullptr;

    [[nodiscard]] int32_t get_id() const;
    // The caller's own fields: an empty object made on first read and kept from then on.
    [[nodiscard]] runtime::Value get_userData() const;
    void set_userData(const runtime::Value& v);
    // Empty here; bodies, shapes and compounds say what they are.
    [[nodiscard]] virtual std::string toString() const;
    // Adds a callback type (kept sorted, once).
    void addCbType(kite::callbacks::CbType* type);
};

}  // namespace kite::phys
