// The display layer's thrown errors: a message, a numeric id and the class's name. The message of
// errors the system raises starts with "Error #", the id and a colon when the id is not 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Exception.h"

namespace heron::errors {

class Error : public runtime::Exception {
    RUNTIME_CLASS(Error);

    // An absent (null) message is stored as the empty string.
    explicit Error(std::optional<std::string> message = std::nullopt, int32_t id = 0);

    // The message; "Error" only for an error whose message was cleared to null.
    [[nodiscard]] std::string toString() const override;
    // Clears the message to null (what writing a null message by name does).
    void clearMessage_();

    int32_t errorID = 0;
    std::string name = "Error";

private:
    bool messageIsNull_ = false;
};

}  // namespace heron::errors
