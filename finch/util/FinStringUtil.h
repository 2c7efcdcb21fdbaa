// Class names and the one-line debug text of framework objects: "(" + "label: value" pairs joined
// by " | " + ")", floats rounded to the debugger's precision. The pairs come from
// LabelValuePair::_pool and go back there, so a text form allocates no records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finch/util/LabelValuePair.h"
#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::util {

class FinStringUtil : public runtime::Object {
    RUNTIME_CLASS(FinStringUtil);
    FinStringUtil() = delete;

    // "::" becomes "."; `simple` keeps only what follows the last ".".
    [[nodiscard]] static std::optional<std::string> formatPackage(const std::optional<std::string>& name, bool simple);
    // The dotted name of a class value, or of the registered class of an object; null for anything
    // without a registered class.
    [[nodiscard]] static std::optional<std::string> getClassName(const runtime::Value& objectOrClass, bool simple = false);
    [[nodiscard]] static std::optional<std::string> getClassName(const runtime::Object& object, bool simple = false);
    // Floats shown with `precision` decimals; every pair goes back to its pool.
    [[nodiscard]] static std::string getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& pairs, int32_t precision);
    // With the debugger front end's precision.
    [[nodiscard]] static std::string getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& pairs);
};

}  // namespace finch::util
