// One transfer of the native transfer engine: a thin wrapper over the native easy handle. Options,
// information numbers and result codes are the engine's own, passed through unchanged; callbacks
// given as options are wrapped so that each receives this wrapper as its first argument.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::net::curl {

class CURL : public runtime::Object {
    RUNTIME_CLASS(CURL);

public:
    // Wraps `handle`, or a new native easy handle when it is null.
    explicit CURL(runtime::Value handle = nullptr);

    // Releases the native handle; the wrapper keeps `handle`, which must not be used again.
    void cleanup();
    [[nodiscard]] runtime::Value getInfo(int32_t info);
    void reset();
    int32_t setOption(int32_t option, const runtime::Value& parameter);

    static int32_t globalInit(int32_t flags);
    [[nodiscard]] static std::string strerror(int32_t code);

    runtime::Value handle;
};

}  // namespace wren::net::curl
