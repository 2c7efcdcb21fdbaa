#include "finch/util/FinStringUtil.h"

#include "finch/FinG.h"
#include "finch/math/FinMath.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace finch::util {

std::optional<std::string> FinStringUtil::formatPackage(const std::optional<std::string>& name, bool simple) {
    if (!name) return std::nullopt;
    std::string text;
    text.reserve(name->size());
    for (size_t i = 0; i < name->size(); ++i) {
        if (name->compare(i, 2, "::") == 0) {
            text += '.';
            ++i;
        } else {
            text += (*name)[i];
        }
    }
    if (simple) {
        const size_t dot = text.rfind('.');
        if (dot != std::string::npos) text.erase(0, dot + 1);
    }
    return text;
}

std::optional<std::string> FinStringUtil::getClassName(const runtime::Value& objectOrClass, bool simple) {
    if (const runtime::ClassInfo* c = objectOrClass.asClass()) return formatPackage(c->name(), simple);
    if (const runtime::EnumValue* e = objectOrClass.asEnum(); e && e->type) return formatPackage(e->type->name(), simple);
    if (const runtime::ClassInfo* c = objectOrClass.classOf()) return formatPackage(c->name(), simple);
    return std::nullopt;
}

std::optional<std::string> FinStringUtil::getClassName(const runtime::Object& object, bool simple) {
    const runtime::ClassInfo* c = object.getClass();
    return c ? formatPackage(c->name(), simple) : std::nullopt;
}

std::string FinStringUtil::getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& pairs) {
    return getDebugString(pairs, FinG::debugger->precision);
}

std::string FinStringUtil::getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& pairs, int32_t precision) {
    std::string text = "(";
    for (const runtime::Ref<LabelValuePair>& pair : pairs) {
        text += pair->label ? *pair->label : "null";
        text += ": ";
        runtime::Value value = pair->value;
        if (value.isFloat()) value = runtime::Value(math::FinMath::roundDecimal(value.toFloat(), precision));
        text += value.toString();
        text += " | ";
        LabelValuePair::_pool->put(pair);
    }
    // Drops the last " |" and then the white space around the text; with no pairs there is
    // nothing to drop, and the text stays as it is.
    text.erase(text.size() - std::min<size_t>(2, text.size() - 1));
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return text + ")";
}

}  // namespace finch::util

RUNTIME_REGISTER_CLASS(finch::util::FinStringUtil, "finch.util.FinStringUtil", runtime::Object) {
    using finch::util::FinStringUtil;
    using runtime::Args;
    using runtime::Value;
    c.staticMethod("formatPackage", 2, [](Args a) {
        return runtime::toValue(FinStringUtil::formatPackage(runtime::arg<std::optional<std::string>>(a, 0), runtime::arg<bool>(a, 1)));
    });
    c.staticMethod("getClassName", 2, [](Args a) {
        return runtime::toValue(FinStringUtil::getClassName(runtime::arg<Value>(a, 0), runtime::argOr(a, 1, false)));
    });
    c.staticMethod("getDebugString", 1, [](Args a) {
        const auto pairs = runtime::arg<runtime::Ref<runtime::Array>>(a, 0);
        using Pairs = std::vector<runtime::Ref<finch::util::LabelValuePair>>;
        return Value(FinStringUtil::getDebugString(runtime::fromValue<Pairs>(Value(pairs))));
    });
}
