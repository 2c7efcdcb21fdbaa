#include "kite/callbacks/OptionType.h"

#include "kite/callbacks/CbTypeList.h"
#include "kite_impl/callbacks/KI_OptionType.h"

namespace kite::callbacks {

OptionType::OptionType(const runtime::Value& includes, const runtime::Value& excludes)
    : record_(std::make_unique<kite_impl::callbacks::KI_OptionType>()) {
    ki_inner = record_.get();
    ki_inner->outer = this;
    if (!includes.isNull()) ki_inner->append(ki_inner->includes, includes);
    if (!excludes.isNull()) ki_inner->append(ki_inner->excludes, excludes);
}

OptionType::~OptionType() = default;

runtime::Ref<OptionType> OptionType::including(const runtime::Value& includes) {
    ki_inner->append(ki_inner->includes, includes);
    return runtime::Ref<OptionType>(this);
}

runtime::Ref<OptionType> OptionType::excluding(const runtime::Value& excludes) {
    ki_inner->append(ki_inner->excludes, excludes);
    return runtime::Ref<OptionType>(this);
}

runtime::Ref<CbTypeList> OptionType::get_includes() {
    if (!ki_inner->wrap_includes) ki_inner->setup_includes();
    return ki_inner->wrap_includes;
}

runtime::Ref<CbTypeList> OptionType::get_excludes() {
    if (!ki_inner->wrap_excludes) ki_inner->setup_excludes();
    return ki_inner->wrap_excludes;
}

std::string OptionType::toString() {
    return "@{" + get_includes()->toString() + " excluding " + get_excludes()->toString() + "}";
}

runtime::Ref<OptionType> OptionType::argument(const runtime::Value& value) {
    if (value.isNull()) return runtime::make<OptionType>();
    if (auto o = value.as<OptionType>()) return o;
    auto o = runtime::make<OptionType>();
    o->including(value);
    return o;
}

}  // namespace kite::callbacks
