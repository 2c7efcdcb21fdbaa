// A listener's filter: callback types to include and to exclude. An object (or a callback set)
// is accepted when it carries at least one included type and no excluded one.
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace kite_impl::callbacks {
struct KI_OptionType;
}

namespace kite::callbacks {

class CbTypeList;

class OptionType : public runtime::Object {
public:
    // Each argument: a CbType, a CbTypeList or an array of CbTypes (anything else is ignored).
    explicit OptionType(const runtime::Value& includes = {}, const runtime::Value& excludes = {});
    ~OptionType() override;

    runtime::Ref<OptionType> including(const runtime::Value& includes);
    runtime::Ref<OptionType> excluding(const runtime::Value& excludes);
    [[nodiscard]] runtime::Ref<CbTypeList> get_includes();
    [[nodiscard]] runtime::Ref<CbTypeList> get_excludes();
    // "@{" includes " excluding " excludes "}".
    [[nodiscard]] std::string toString();

    // A listener constructor's options argument: null gives an empty option type, an option type
    // is taken as it is, anything else is included in a new one.
    [[nodiscard]] static runtime::Ref<OptionType> argument(const runtime::Value& value);

    kite_impl::callbacks::KI_OptionType* ki_inner = nullptr;

private:
    std::unique_ptr<kite_impl::callbacks::KI_OptionType> record_;
};

}  // namespace kite::callbacks
