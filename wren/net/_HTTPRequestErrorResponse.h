// What a failed transfer hands to its future's error listeners: the failure's text and whatever
// body the transfer produced (bytes), or null.
#pragma once

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::net {

class _HTTPRequestErrorResponse : public runtime::Object {
    RUNTIME_CLASS(_HTTPRequestErrorResponse);

public:
    _HTTPRequestErrorResponse(runtime::Value error, runtime::Value responseData)
        : error(std::move(error)), responseData(std::move(responseData)) {}

    runtime::Value error;
    runtime::Value responseData;
};

}  // namespace wren::net
