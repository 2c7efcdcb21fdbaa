// The process-wide registry of native entry points. The native layer registers each entry point
// by name with its signature; the application layer's entry-point table binds its slots from here
// first. A signature is one letter per argument then one for the result:
//   o program value (runtime::Value)   i int32_t   d double (also a memory address)
//   f float   b bool   s string (const std::string&, argument only)   v void (result only)
// Entries that take a block of memory take its byte length too, so they can check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "runtime/NativeTable.h"
#include "runtime/Value.h"

namespace runtime::native {

template <size_t N>
struct Signature {
    char text[N]{};
    constexpr Signature() = default;
    constexpr Signature(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    [[nodiscard]] constexpr size_t length() const { return N - 1; }
    [[nodiscard]] constexpr char at(size_t i) const { return text[i]; }
};

// The signature of an entry as a template argument, from its text.
template <size_t Length>
[[nodiscard]] constexpr Signature<Length + 1> signatureFrom(std::string_view text) {
    Signature<Length + 1> s;
    for (size_t i = 0; i < Length; ++i) s.text[i] = text[i];
    return s;
}

template <char C>
struct ArgType;
template <> struct ArgType<'o'> { using type = const Value&; };
template <> struct ArgType<'i'> { using type = int32_t; };
template <> struct ArgType<'d'> { using type = double; };
template <> struct ArgType<'f'> { using type = float; };
template <> struct ArgType<'b'> { using type = bool; };
template <> struct ArgType<'s'> { using type = const std::string&; };

template <char C>
struct ResultType;
template <> struct ResultType<'o'> { using type = Value; };
template <> struct ResultType<'i'> { using type = int32_t; };
template <> struct ResultType<'d'> { using type = double; };
template <> struct ResultType<'f'> { using type = float; };
template <> struct ResultType<'b'> { using type = bool; };
template <> struct ResultType<'v'> { using type = void; };

template <Signature S, class Seq>
struct FunctionTypeOf;
template <Signature S, size_t... I>
struct FunctionTypeOf<S, std::index_sequence<I...>> {
    using type = typename ResultType<S.at(S.length() - 1)>::type (*)(typename ArgType<S.at(I)>::type...);
};

// The C++ function-pointer type of a signature, e.g. FunctionType<"oiv"> is void(*)(const Value&, int32_t).
template <Signature S>
using FunctionType = typename FunctionTypeOf<S, std::make_index_sequence<S.length() - 1>>::type;

using AnyFunction = void (*)();

struct Entry {
    std::string name;
    std::string signature;
    AnyFunction function = nullptr;
};

// Registers an entry; a second registration of the same name replaces the first.
void registerEntry(std::string_view name, std::string_view signature, AnyFunction function);
// Null when no entry of that name is registered. An entry also answers to its export name, its
// name followed by "__prime", which is what a loaded library exports its factory under.
[[nodiscard]] const Entry* findEntry(std::string_view name);
[[nodiscard]] std::vector<const Entry*> allEntries();

// A block of bytes that crosses the boundary as an "o" value (byte buffers, byte views). It carries
// its own length, so an entry that reads or fills one never trusts a bare address.
class ByteBlock {
public:
    virtual ~ByteBlock() = default;
    [[nodiscard]] virtual const uint8_t* blockData() const = 0;
    [[nodiscard]] virtual uint8_t* blockData() = 0;
    [[nodiscard]] virtual size_t blockLength() const = 0;
    // Replaces the contents: afterwards the block holds exactly these bytes.
    virtual void blockAssign(std::vector<uint8_t> bytes) = 0;
};

// The byte block behind a value, or null when the value holds none.
[[nodiscard]] ByteBlock* byteBlockOf(const Value& value) noexcept;

// Blocks of memory whose address crosses the boundary as a "d" value. Whoever hands out such an
// address (a locked window surface, a byte buffer's storage) records its block here and forgets it
// when the memory goes; an entry that receives an address asks how many bytes it may touch.
void recordBlock(const void* start, size_t length);
void forgetBlock(const void* start);
// Bytes from `address` to the end of the recorded block that holds it; 0 when none holds it.
[[nodiscard]] size_t bytesAvailableAt(double address) noexcept;

// Why the last native call that failed on this thread failed, kept as the platform keeps its own
// error string: the native layer records the reason where a call fails, and the layer above reads
// it when it reports the failure in its own words. A later success leaves it as it was, so a
// caller that wants only a fresh reason clears it before the call.
void setFailure(std::string reason);
[[nodiscard]] const std::string& lastFailure() noexcept;
void clearFailure() noexcept;
// Records `reason` and answers null, for the common `return failed("...");`.
inline std::nullptr_t failed(std::string reason) {
    setFailure(std::move(reason));
    return nullptr;
}
// The reason to show: the recorded one, or "unknown reason" when the call recorded none.
[[nodiscard]] std::string failureReason();
// A failure that no caller receives (a device that cannot be opened inside the event pump) is
// recorded and handed to the sink, which the application layer points at its log; without a
// sink it goes to standard error.
using FailureSink = void (*)(const std::string& reason);
void setFailureSink(FailureSink sink) noexcept;
void reportFailure(std::string reason);

// A program object that keeps its own by-name field access (records that native code fills).
class NamedFields {
public:
    virtual ~NamedFields() = default;
    virtual void setField(std::string_view name, const Value& value) = 0;
    [[nodiscard]] virtual Value field(std::string_view name) const = 0;
};

// The runtime's field services for native code ("alloc_field", "val_field"): objects with their own
// by-name access first, then the value's own field access. An unknown name throws "Invalid field:".
void allocField(const Value& target, std::string_view name, const Value& value);
[[nodiscard]] Value valField(const Value& target, std::string_view name);

// The exported lookup that hands these services to a loaded native library, by name; null for a
// name it does not know. "alloc_field" is void(const Value&, const char*, const Value&),
// "val_field" is Value(const Value&, const char*).
extern "C" void* rt_cffi(const char* name);

// Registers `fn` as the entry `name` when the program starts; fails to compile when the
// function's type does not match the signature.
template <Signature S>
struct Registrar {
    Registrar(const char* name, FunctionType<S> fn) {
        registerEntry(name, std::string_view(S.text, S.length()), reinterpret_cast<AnyFunction>(fn));
    }
};

}  // namespace runtime::native

// Entries register before anything else is made, and the application layer's table binds right
// after them; ordinary static objects come later and may already call through the table.
#define QUOBBLER_NATIVE_REGISTER_PRIORITY 1000
#define QUOBBLER_NATIVE_BIND_PRIORITY 1100

#define QUOBBLER_NATIVE_CONCAT2(a, b) a##b
#define QUOBBLER_NATIVE_CONCAT(a, b) QUOBBLER_NATIVE_CONCAT2(a, b)
#define QUOBBLER_NATIVE_LISTED(name) ::runtime::native::listedSignature(#name)
#define QUOBBLER_NATIVE_REGISTRAR(name, sig, fn)                                                              \
    [[gnu::init_priority(QUOBBLER_NATIVE_REGISTER_PRIORITY)]] static const ::runtime::native::Registrar<sig> \
        QUOBBLER_NATIVE_CONCAT(native_entry_, name)(#name, fn)

// NATIVE_ENTRY(wren_clipboard_set_text, setClipboardText) registers an entry of the table with the
// signature the table lists; the function must have exactly that type.
#define QUOBBLER_NATIVE_ENTRY_LISTED(name, fn)                                                   \
    static_assert(!QUOBBLER_NATIVE_LISTED(name).empty(), #name " is not in the native entry table"); \
    QUOBBLER_NATIVE_REGISTRAR(                                                                    \
        name, ::runtime::native::signatureFrom<QUOBBLER_NATIVE_LISTED(name).size()>(QUOBBLER_NATIVE_LISTED(name)), fn)
// NATIVE_ENTRY(name, "sv", fn) states the signature: it must be the table's for a listed name; a
// name the table does not list (a test's own entry) registers with the signature given.
#define QUOBBLER_NATIVE_ENTRY_STATED(name, sig, fn)                                                    \
    static_assert(QUOBBLER_NATIVE_LISTED(name).empty() || QUOBBLER_NATIVE_LISTED(name) == std::string_view(sig), \
                  #name " is listed with another signature in the native entry table");              \
    QUOBBLER_NATIVE_REGISTRAR(name, sig, fn)
#define QUOBBLER_NATIVE_ENTRY_PICK(_1, _2, _3, chosen, ...) chosen
#define NATIVE_ENTRY(...)                                                                              \
    QUOBBLER_NATIVE_ENTRY_PICK(__VA_ARGS__, QUOBBLER_NATIVE_ENTRY_STATED, QUOBBLER_NATIVE_ENTRY_LISTED, unused) \
    (__VA_ARGS__)
