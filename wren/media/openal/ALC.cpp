#include "wren/media/openal/ALC.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::media::openal {

using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(ALC, "wren.media.openal.ALC", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.staticMethod("openDevice", 1, [](Args a) { return ALC::openDevice(arg<std::optional<std::string>>(a, 0)); })
        .staticMethod("createContext", 2, [](Args a) {
            return ALC::createContext(arg<Value>(a, 0), arg<std::optional<std::vector<int32_t>>>(a, 1));
        })
        .staticMethod("makeContextCurrent", 1, [](Args a) { return Value(ALC::makeContextCurrent(arg<Value>(a, 0))); })
        .staticMethod("processContext", 1, [](Args a) {
            ALC::processContext(arg<Value>(a, 0));
            return Value();
        })
        .staticMethod("suspendContext", 1, [](Args a) {
            ALC::suspendContext(arg<Value>(a, 0));
            return Value();
        })
        .staticMethod("getCurrentContext", 0, [](Args) { return ALC::getCurrentContext(); })
        .staticMethod("getContextsDevice", 1, [](Args a) { return ALC::getContextsDevice(arg<Value>(a, 0)); })
        .staticMethod("destroyContext", 1, [](Args a) {
            ALC::destroyContext(arg<Value>(a, 0));
            return Value();
        })
        .staticMethod("closeDevice", 1, [](Args a) { return Value(ALC::closeDevice(arg<Value>(a, 0))); })
        .staticMethod("pauseDevice", 1, [](Args a) {
            ALC::pauseDevice(arg<Value>(a, 0));
            return Value();
        })
        .staticMethod("resumeDevice", 1, [](Args a) {
            ALC::resumeDevice(arg<Value>(a, 0));
            return Value();
        });
}

// The native side reads a null name as the default device, as it does an empty one.
Value ALC::openDevice(const std::optional<std::string>& deviceName) { return N::wren_alc_open_device(deviceName.value_or(std::string())); }

Value ALC::createContext(const Value& device, const std::optional<std::vector<int32_t>>& attrlist) {
    Value list;
    if (attrlist) {
        std::vector<Value> items;
        items.reserve(attrlist->size());
        for (int32_t v : *attrlist) items.emplace_back(v);
        list = Value::array(std::move(items));
    }
    return N::wren_alc_create_context(device, list);
}

bool ALC::makeContextCurrent(const Value& context) { return N::wren_alc_make_context_current(context); }
void ALC::processContext(const Value& context) { N::wren_alc_process_context(context); }
void ALC::suspendContext(const Value& context) { N::wren_alc_suspend_context(context); }
Value ALC::getCurrentContext() { return N::wren_alc_get_current_context(); }
Value ALC::getContextsDevice(const Value& context) { return N::wren_alc_get_contexts_device(context); }
void ALC::destroyContext(const Value& context) { N::wren_alc_destroy_context(context); }
bool ALC::closeDevice(const Value& device) { return N::wren_alc_close_device(device); }
void ALC::pauseDevice(const Value& device) { N::wren_alc_pause_device(device); }
void ALC::resumeDevice(const Value& device) { N::wren_alc_resume_device(device); }

}  // namespace wren::media::openal
