// URL variables are plain dynamic objects whose fields are the variables (name -> text). This
// class only makes and fills them from form-encoded text ("a=1&b=two;c=%41").
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace heron::net {

class URLVariables : public runtime::Object {
    RUNTIME_CLASS(URLVariables);

    URLVariables() = delete;

    // A new object, decoded from `source` when one is given.
    [[nodiscard]] static runtime::Ref<runtime::DynamicObject> _new(const std::optional<std::string>& source = std::nullopt);
    // Replaces every field of `variables` with the pairs of `source`, split at "&" and ";".
    static void decode(runtime::DynamicObject& variables, const std::string& source);
    // "+" as a space and %XX escapes as bytes, read as UTF-8.
    [[nodiscard]] static std::string urlDecode_(const std::string& text);
};

}  // namespace heron::net
