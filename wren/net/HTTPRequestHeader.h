// One header line of an HTTP request or response: a name and its value.
#pragma once

#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"

namespace wren::net {

class HTTPRequestHeader : public runtime::Object {
    RUNTIME_CLASS(HTTPRequestHeader);

public:
    // A null value is kept as the empty string; the name is kept as given, null included.
    explicit HTTPRequestHeader(std::optional<std::string> name, std::optional<std::string> value = std::string())
        : name(std::move(name)), value(value ? std::move(*value) : std::string()) {}

    runtime::Nullable<std::string> name;
    runtime::Nullable<std::string> value;
};

}  // namespace wren::net
