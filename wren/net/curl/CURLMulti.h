// A multi handle of the native transfer engine: runs many transfers together on the thread that
// drives it. Never released; results are the engine's multi result codes, unexamined.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/net/curl/CURL.h"
#include "wren/net/curl/CURLMultiMessage.h"

namespace wren::net::curl {

class CURLMulti : public runtime::Object {
    RUNTIME_CLASS(CURLMulti);

public:
    // Wraps `handle`, or a new native multi handle when it is null.
    explicit CURLMulti(runtime::Value handle = nullptr);

    // The wrapper itself goes to the native side, so that a finished report names it.
    int32_t addHandle(const runtime::Ref<CURL>& curl);
    int32_t removeHandle(const runtime::Ref<CURL>& curl);
    int32_t perform();
    // Waits at most `timeout` milliseconds for activity on the transfers.
    int32_t wait(int32_t timeout);
    // Asks the native side on every read.
    [[nodiscard]] int32_t get_runningHandles();
    // The next report of a finished transfer, or null.
    [[nodiscard]] runtime::Ref<CURLMultiMessage> infoRead();

    runtime::Value handle;
};

}  // namespace wren::net::curl
