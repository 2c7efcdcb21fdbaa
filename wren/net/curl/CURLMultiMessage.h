// The report, read from a multi handle, that one of its transfers has finished.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "wren/net/curl/CURL.h"

namespace wren::net::curl {

class CURLMultiMessage : public runtime::Object {
    RUNTIME_CLASS(CURLMultiMessage);

public:
    CURLMultiMessage(runtime::Ref<CURL> curl, int32_t result) : curl(std::move(curl)), result(result) {}

    runtime::Ref<CURL> curl;  // null when the report named no wrapper
    int32_t result = 0;       // the transfer's result code, 0 for success
};

}  // namespace wren::net::curl
