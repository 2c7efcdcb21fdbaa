#include "wren/_internal/backend/native/NativeCFFI.h"

#include <cstdlib>
#include <exception>
#include <memory>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "wren/_internal/backend/native/PrimitiveLoader.h"
#include "wren/system/CFFI.h"

namespace wren::_internal::backend::native {

namespace {
namespace native_cffi_detail {

using runtime::native::AnyFunction;
using runtime::native::FunctionType;
using runtime::native::Signature;

enum class SlotIndex : size_t {
#define WREN_NATIVE_CFFI_INDEX(name, sig) name,
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_INDEX)
#undef WREN_NATIVE_CFFI_INDEX
};

constexpr std::array<NativeCFFI::SlotInfo, ::runtime::native::kEntryCount> kSlots{{
#define WREN_NATIVE_CFFI_INFO(name, sig) {#name, sig},
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_INFO)
#undef WREN_NATIVE_CFFI_INFO
}};

// What an empty slot holds: calling it says which entry point is missing instead of jumping to
// address zero.
template <SlotIndex I, class F>
struct EmptySlot;
template <SlotIndex I, class R, class... A>
struct EmptySlot<I, R (*)(A...)> {
    static R call(A...) {
        throw runtime::Exception(std::string("Native entry point ") + kSlots[static_cast<size_t>(I)].name +
                                 " is not available");
    }
};

template <Signature S, SlotIndex I>
FunctionType<S> emptySlot() {
    return &EmptySlot<I, FunctionType<S>>::call;
}

template <Signature S, SlotIndex I>
FunctionType<S> bindSlot(PrimitiveLoader& loader) {
    const char* name = kSlots[static_cast<size_t>(I)].name;
    auto primitive = loader.load(std::string(name) + "__prime");
    if (!primitive) return emptySlot<S, I>();
    AnyFunction fn = primitive.make(std::string_view(S.text, S.length()));
    if (!fn) throw runtime::Exception(std::string(name) + " does not have signature " + S.text);
    return reinterpret_cast<FunctionType<S>>(fn);
}

std::unique_ptr<PrimitiveLoader>& processLoader() {
    static std::unique_ptr<PrimitiveLoader> loader;
    return loader;
}

// The table binds while the program starts, before main and before any other static object is
// made, so no caller can meet an unbound slot. The native layer's registrations run earlier still
// (NATIVE_ENTRY's priority). A library or signature that is wrong stops start-up with the fatal
// report.
struct StartupBinding {
    StartupBinding() {
        try {
            NativeCFFI::__init();
        } catch (const runtime::Exception& e) {
            std::_Exit(runtime::reportUncaught(e.toString()));
        } catch (const std::exception& e) {
            std::_Exit(runtime::reportUncaught(e.what()));
        }
    }
};

}  // namespace native_cffi_detail
}  // namespace

[[gnu::init_priority(QUOBBLER_NATIVE_BIND_PRIORITY)]] static const native_cffi_detail::StartupBinding
    native_cffi_startup_binding;

// Every slot reads by name and none is written by name: a slot is called through the type of its
// own signature, so an address taken from another slot (or none) would be called with the wrong
// arguments, and the layers above rely on the entries bound at start staying what they are.
RUNTIME_REGISTER_CLASS(NativeCFFI, "wren._internal.backend.native.NativeCFFI", runtime::Object) {
    for (const auto& slot : native_cffi_detail::kSlots) {
        std::string name = slot.name;
        c.staticField(name, [name]() -> runtime::Value {
            auto fn = NativeCFFI::getSlot_(name);
            return fn ? runtime::Value(runtime::make<NativeCFFIFunction>(fn)) : runtime::Value();
        });
    }
}

void NativeCFFI::__init() {
    using namespace native_cffi_detail;
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    wren::system::CFFI::__init();
    auto& loader = processLoader();
    loader = std::make_unique<PrimitiveLoader>("wren");
    bind_(*loader);
}

void NativeCFFI::bind_(PrimitiveLoader& loader) {
    using namespace native_cffi_detail;
#define WREN_NATIVE_CFFI_EMPTY(name, sig) name = emptySlot<sig, SlotIndex::name>();
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_EMPTY)
#undef WREN_NATIVE_CFFI_EMPTY
#define WREN_NATIVE_CFFI_BIND(name, sig) name = bindSlot<sig, SlotIndex::name>(loader);
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_BIND)
#undef WREN_NATIVE_CFFI_BIND
}

const std::array<NativeCFFI::SlotInfo, ::runtime::native::kEntryCount>& NativeCFFI::slots_() { return native_cffi_detail::kSlots; }

runtime::native::AnyFunction NativeCFFI::getSlot_(std::string_view slotName) {
    using namespace native_cffi_detail;
#define WREN_NATIVE_CFFI_GET(name, sig)                                                    \
    if (slotName == #name) {                                                               \
        if (!name || name == emptySlot<sig, SlotIndex::name>()) return nullptr;            \
        return reinterpret_cast<AnyFunction>(name);                                        \
    }
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_GET)
#undef WREN_NATIVE_CFFI_GET
    return nullptr;
}

bool NativeCFFI::setSlot_(std::string_view slotName, runtime::native::AnyFunction function) {
    using namespace native_cffi_detail;
#define WREN_NATIVE_CFFI_SET(name, sig)                                                           \
    if (slotName == #name) {                                                                      \
        name = function ? reinterpret_cast<FunctionType<sig>>(function) : emptySlot<sig, SlotIndex::name>(); \
        return true;                                                                              \
    }
    WREN_NATIVE_CFFI_ENTRIES(WREN_NATIVE_CFFI_SET)
#undef WREN_NATIVE_CFFI_SET
    return false;
}

}  // namespace wren::_internal::backend::native
