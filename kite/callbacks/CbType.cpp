#include "kite/callbacks/CbType.h"

#include <array>

#include "kite_impl/callbacks/KI_CbType.h"
#include "runtime/ClassInfo.h"

RUNTIME_REGISTER_CLASS(kite::callbacks::CbType, "kite.callbacks.CbType", runtime::Object) {
    using T = kite::callbacks::CbType;
    c.staticField("ANY_SHAPE", [] { return runtime::Value(T::get_ANY_SHAPE()); });
    c.staticField("ANY_BODY", [] { return runtime::Value(T::get_ANY_BODY()); });
    c.staticField("ANY_COMPOUND", [] { return runtime::Value(T::get_ANY_COMPOUND()); });
    c.staticField("ANY_CONSTRAINT", [] { return runtime::Value(T::get_ANY_CONSTRAINT()); });
    c.method("toString", &T::toString);
}

namespace kite::callbacks {

namespace {
// Made together, in this order, before any other type draws an identifier.
std::array<runtime::Ref<CbType>, 4>& cbTypeBuiltins() {
    static bool making = false;
    static std::array<runtime::Ref<CbType>, 4> types;
    if (!types[3] && !making) {
        making = true;
        for (auto& t : types) t = runtime::make<CbType>();
        making = false;
    }
    return types;
}

// Made at start-up, before anything else can draw a callback-type identifier: ids 0 to 3.
[[maybe_unused]] const bool cbTypeBuiltinsMadeAtStart = (cbTypeBuiltins(), true);
}  // namespace

CbType::CbType() {
    (void)cbTypeBuiltins();
    record_ = std::make_unique<kite_impl::callbacks::KI_CbType>();
    ki_inner = record_.get();
    ki_inner->outer = this;
}

CbType::~CbType() = default;

runtime::Ref<CbType> CbType::get_ANY_SHAPE() { return cbTypeBuiltins()[0]; }
runtime::Ref<CbType> CbType::get_ANY_BODY() { return cbTypeBuiltins()[1]; }
runtime::Ref<CbType> CbType::get_ANY_COMPOUND() { return cbTypeBuiltins()[2]; }
runtime::Ref<CbType> CbType::get_ANY_CONSTRAINT() { return cbTypeBuiltins()[3]; }

std::string CbType::toString() const {
    if (this == get_ANY_BODY().get()) return "ANY_BODY";
    if (this == get_ANY_SHAPE().get()) return "ANY_SHAPE";
    if (this == get_ANY_COMPOUND().get()) return "ANY_COMPOUND";
    if (this == get_ANY_CONSTRAINT().get()) return "ANY_CONSTRAINT";
    return "CbType#" + std::to_string(ki_inner->id);
}

}  // namespace kite::callbacks
