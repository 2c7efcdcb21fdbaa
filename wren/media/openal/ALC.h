// OpenAL devices and contexts, one native call per operation. Handles are the native library's
// opaque objects, passed through unchanged; null means "none" and is what a failed creation gives.
// The audio manager opens and closes the device through this class; nothing is checked here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"

namespace wren::media::openal {

class ALC : public runtime::Object {
    RUNTIME_CLASS(ALC);

    ALC() = delete;

    // A null name opens the default device.
    [[nodiscard]] static runtime::Value openDevice(const std::optional<std::string>& deviceName = std::nullopt);
    [[nodiscard]] static runtime::Value createContext(const runtime::Value& device,
                                                      const std::optional<std::vector<int32_t>>& attrlist = std::nullopt);
    static bool makeContextCurrent(const runtime::Value& context);
    static void processContext(const runtime::Value& context);
    static void suspendContext(const runtime::Value& context);
    [[nodiscard]] static runtime::Value getCurrentContext();
    [[nodiscard]] static runtime::Value getContextsDevice(const runtime::Value& context);
    static void destroyContext(const runtime::Value& context);
    static bool closeDevice(const runtime::Value& device);
    static void pauseDevice(const runtime::Value& device);
    static void resumeDevice(const runtime::Value& device);
};

}  // namespace wren::media::openal
