#include "runtime/Enum.h"

namespace runtime {

bool EnumValue::equals(const EnumValue& o) const noexcept {
    if (type != o.type || index != o.index || args.size() != o.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!(args[i] == o.args[i])) return false;
    }
    return true;
}

std::string EnumValue::constructorName() const { return std::to_string(index); }

std::string EnumValue::toString() const {
    std::string out = constructorName();
    if (args.empty()) return out;
    out += "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        out += args[i].toString();
    }
    return out + ")";
}

}  // namespace runtime
