// JSON text <-> Value, for the asset manifest, map files and other data files. Objects become
// anonymous objects that keep their key order, arrays become Arrays, integers that fit 32 bits
// become Int and every other number Float ("-0" included: it is the float minus zero, so that it
// survives a round trip).
#pragma once

#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace runtime::json {

// Throws runtime::Exception "JSON parse error at line L, column C: <reason>" for bad input
// (line and column count from 1; the column counts bytes), arrays and objects nested deeper than
// limits::MaxSerializedNesting among it.
[[nodiscard]] Value parse(std::string_view text);

// JSON text of a value. Empty `indent`: compact ({"a":1,"b":[1,2]}); otherwise one member per
// line, each level indented by `indent`, with ": " after keys. Floats print as the runtime's
// text form ("%.15g"), NaN and the infinities as null; anonymous objects in insertion order;
// objects of registered classes as objects of their listed instance fields; enum values as
// their text form; functions, classes and other objects as null. Invalid UTF-8 in strings is
// written as U+FFFD. A value that contains itself throws "JSON cannot stringify a cyclic value",
// one nested deeper than limits::MaxSerializedNesting "JSON cannot stringify a value nested deeper
// than 512 levels".
[[nodiscard]] std::string stringify(const Value& value, std::string_view indent = {});

}  // namespace runtime::json
