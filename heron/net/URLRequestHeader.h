// One extra header line of a URL request, or one received header handed to status listeners.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"

namespace heron::net {

class URLRequestHeader : public runtime::Object {
    RUNTIME_CLASS(URLRequestHeader);

    // A missing name or value is stored as the empty text.
    explicit URLRequestHeader(const std::optional<std::string>& name = std::nullopt,
                              const std::optional<std::string>& value = std::nullopt)
        : name(name.value_or("")), value(value.value_or("")) {}

    std::string name;
    std::string value;
};

}  // namespace heron::net
