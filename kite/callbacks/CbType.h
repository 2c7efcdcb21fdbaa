// A callback type: a tag carried by bodies, shapes, compounds and constraints that listeners
// select through their option types. Four built-in types (ANY_SHAPE, ANY_BODY, ANY_COMPOUND,
// ANY_CONSTRAINT) take the identifiers 0 to 3 and are attached to every new object of their kind.
#pragma once

#include <memory>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace kite_impl::callbacks {
struct KI_CbType;
}

namespace kite::callbacks {

class CbType : public runtime::Object {
    RUNTIME_CLASS(CbType);

public:
    CbType();
    ~CbType() override;

    [[nodiscard]] static runtime::Ref<CbType> get_ANY_SHAPE();
    [[nodiscard]] static runtime::Ref<CbType> get_ANY_BODY();
    [[nodiscard]] static runtime::Ref<CbType> get_ANY_COMPOUND();
    [[nodiscard]] static runtime::Ref<CbType> get_ANY_CONSTRAINT();

    // "ANY_BODY" ... for the built-ins, else "CbType#" and the id.
    [[nodiscard]] std::string toString() const;

    kite_impl::callbacks::KI_CbType* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::callbacks::KI_CbType> record_;
};

}  // namespace kite::callbacks
