// The token kinds and literal constants of the small script language, as runtime enumerations
// with their own creation by name: its argument conversions and its failure texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Value.h"

namespace minscript {

const runtime::EnumInfo& tokenEnum();
const runtime::EnumInfo& constEnum();

// One of the two enumerations, seen the way reflection sees it.
class ScriptEnum {
public:
    [[nodiscard]] static const ScriptEnum& token();
    [[nodiscard]] static const ScriptEnum& constant();

    [[nodiscard]] const runtime::EnumInfo& info() const { return info_(); }
    [[nodiscard]] std::vector<std::string> constructorNames() const { return info().constructorNames(); }
    // The shared value of a constructor without argument, a function making a new value for one
    // with an argument; null for a name that is no constructor.
    [[nodiscard]] runtime::Value lookup(std::string_view name) const;
    // 0 or 1; -1 for a name that is no constructor, except "__", which counts 0.
    [[nodiscard]] int32_t argCount(std::string_view name) const;
    // Fails (a string exception) on a count that does not match, then on an unknown name.
    [[nodiscard]] runtime::Value createByName(std::string_view name, const std::vector<runtime::Value>* args) const;
    // A new value of the constructor at `index`, its argument converted.
    [[nodiscard]] runtime::Value make(int32_t index, const runtime::Value& argument) const;
    // "Token.TDot": the short enumeration name and the constructor, without arguments.
    [[nodiscard]] std::string describe(const runtime::EnumValue& value) const;

private:
    ScriptEnum(const runtime::EnumInfo& (*info)(), const char* shortName, const char* objName)
        : info_(info), shortName_(shortName), objName_(objName) {}

    const runtime::EnumInfo& (*info_)();
    const char* shortName_;
    const char* objName_;
};

}  // namespace minscript
