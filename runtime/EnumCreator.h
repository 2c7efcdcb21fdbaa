// Creation by name that belongs to one enumeration: its own failure texts and the conversion of
// its constructors' arguments. An enumeration that has them installs them once at start-up, and
// EnumInfo::create then hands every creation by name of that enumeration to them.
#pragma once

#include <span>
#include <string_view>

#include "runtime/Enum.h"

namespace runtime {

using EnumCreator = Value (*)(std::string_view constructorName, std::span<const Value> args);

void setEnumCreator(const EnumInfo& info, EnumCreator create);

}  // namespace runtime
