// Typed views over a byte buffer. One class, ArrayBufferView, carries every kind through its type
// code; the kind classes (Float32Array, UInt8Array, ...) are that class with typed element access
// and add no state, so any of them is passed around as an ArrayBufferView. Views never copy the
// buffer they look into, and several views may share one buffer.
//
// Element access: get/set check the index and throw TAError.RangeError outside the view. Hot loops
// check their whole range once with checkRange and then work through data().
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Value.h"
#include "runtime/Ref.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/TAError.h"

namespace wren::utils {

// A plain buffer of bytes, as the typed arrays name it.
using ArrayBuffer = Bytes;

// Crosses the native boundary as a byte block covering exactly the view's bytes.
class ArrayBufferView : public runtime::Object, public runtime::native::ByteBlock {
    RUNTIME_CLASS(ArrayBufferView);

    // Type codes; any code outside 1 to 9 is a plain buffer of bytes.
    enum TypeCode : int32_t {
        None = 0,
        Int8 = 1,
        Int16 = 2,
        Int32 = 3,
        UInt8 = 4,
        UInt8Clamped = 5,
        UInt16 = 6,
        UInt32 = 7,
        Float32 = 8,
        Float64 = 9,
    };

    // A view of `elements` new zero elements of kind `type`, made as a plain ArrayBufferView (use
    // _new for one that casts to its kind class). No count (or 0) gives a view without a buffer;
    // a negative count gives an empty buffer.
    ArrayBufferView(std::optional<int32_t> elements, int32_t type);

    // The same, made as the kind's own class so that it casts to it.
    [[nodiscard]] static runtime::Ref<ArrayBufferView> _new(std::optional<int32_t> elements, int32_t type);

    [[nodiscard]] static int32_t bytesPerElementOf(int32_t type) noexcept;
    // "Float32Array", ...; "ArrayBuffer" for the plain buffer.
    [[nodiscard]] static const char* kindName(int32_t type) noexcept;

    // Writes every number of `array` from element `offset` on, converted to this view's kind.
    // The whole range is checked first: TAError.RangeError when it does not fit the view.
    void copyFromArray(std::span<const double> array, std::optional<int32_t> offset = std::nullopt);

    // Copies every byte of `view` to the start of this view; OutsideBounds when it is larger.
    void set(const runtime::Ref<ArrayBufferView>& view);

    // Elements [begin, end) as a view over the same buffer; negative positions count from the
    // end, both are clamped to the view.
    [[nodiscard]] runtime::Ref<ArrayBufferView> subarray(int32_t begin, std::optional<int32_t> end = std::nullopt) const;

    // Throws TAError.RangeError unless elements [index, index + count) lie inside this view and
    // its buffer's storage.
    void checkRange(int32_t index, int32_t count) const;

    // First byte of element 0; null when the view has no storage.
    [[nodiscard]] uint8_t* bytes() const noexcept;

    [[nodiscard]] const uint8_t* blockData() const override { return bytes(); }
    [[nodiscard]] uint8_t* blockData() override { return bytes(); }
    [[nodiscard]] size_t blockLength() const override;
    // Puts the bytes into a new buffer of the view's own, as many whole elements as they make.
    void blockAssign(std::vector<uint8_t> bytes) override;

    int32_t type = 0;
    runtime::Ref<Bytes> buffer;
    int32_t byteOffset = 0;
    int32_t byteLength = 0;
    int32_t length = 0;
    int32_t bytesPerElement = 1;

protected:
    struct Over {};
    // Over an existing buffer, no checks: callers have checked the range.
    ArrayBufferView(Over, int32_t type, runtime::Ref<Bytes> buffer, int32_t byteOffset, int32_t length);
    // The buffer form of construction.
    ArrayBufferView(int32_t type, const runtime::Ref<Bytes>& buffer);
    // The array form of construction.
    ArrayBufferView(int32_t type, std::span<const double> array);

    [[noreturn]] static void throwRange();
    [[noreturn]] static void throwInvalidArguments(int32_t type);
    // A view of the kind's own class over [offset, offset + count elements) of `buffer`.
    [[nodiscard]] static runtime::Ref<ArrayBufferView> makeOver(int32_t type, runtime::Ref<Bytes> buffer, int32_t byteOffset, int32_t count);
    void subrange(int32_t begin, std::optional<int32_t> end, int32_t& first, int32_t& count) const noexcept;
};

namespace typed_array_detail {

template <int32_t Code>
struct Element;
template <> struct Element<1> { using Stored = int8_t; using Value = int32_t; };
template <> struct Element<2> { using Stored = int16_t; using Value = int32_t; };
template <> struct Element<3> { using Stored = int32_t; using Value = int32_t; };
template <> struct Element<4> { using Stored = uint8_t; using Value = int32_t; };
template <> struct Element<5> { using Stored = uint8_t; using Value = int32_t; };
template <> struct Element<6> { using Stored = uint16_t; using Value = int32_t; };
template <> struct Element<7> { using Stored = uint32_t; using Value = uint32_t; };
template <> struct Element<8> { using Stored = float; using Value = double; };
template <> struct Element<9> { using Stored = double; using Value = double; };

}  // namespace typed_array_detail

template <int32_t Code>
class TypedArray : public ArrayBufferView {
public:
    using Stored = typename typed_array_detail::Element<Code>::Stored;
    using Value = typename typed_array_detail::Element<Code>::Value;
    static constexpr int32_t CODE = Code;

    // From an element count; no count throws "Invalid constructor arguments for <kind>".
    explicit TypedArray(std::optional<int32_t> elements) : ArrayBufferView(checkedCount(elements), Code) {}
    // From numbers: a new buffer holding them converted to this kind.
    explicit TypedArray(std::span<const double> array) : ArrayBufferView(Code, array) {}
    // Over a whole buffer, shared: its length must be a multiple of the element size.
    explicit TypedArray(const runtime::Ref<Bytes>& buffer) : ArrayBufferView(Code, buffer) {}

    using ArrayBufferView::set;

    [[nodiscard]] Value get(int32_t index) const {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length)) throwRange();
        return getUnchecked(index);
    }
    void set(int32_t index, Value value) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length)) throwRange();
        setUnchecked(index, value);
    }

    // For loops that have checked their range with checkRange.
    [[nodiscard]] Value getUnchecked(int32_t index) const noexcept {
        assert(index >= 0 && index < length);
        Stored v;
        std::memcpy(&v, bytes() + static_cast<size_t>(index) * sizeof(Stored), sizeof(Stored));
        return static_cast<Value>(v);
    }
    void setUnchecked(int32_t index, Value value) noexcept {
        assert(index >= 0 && index < length);
        const Stored v = convert(value);
        std::memcpy(bytes() + static_cast<size_t>(index) * sizeof(Stored), &v, sizeof(Stored));
    }

    // Element 0 as a typed pointer, for loops that have checked their range with checkRange.
    [[nodiscard]] Stored* data() const noexcept {
        uint8_t* p = bytes();
        assert(reinterpret_cast<uintptr_t>(p) % alignof(Stored) == 0);
        return reinterpret_cast<Stored*>(p);
    }

    [[nodiscard]] runtime::Ref<TypedArray> subarray(int32_t begin, std::optional<int32_t> end = std::nullopt) const {
        int32_t first = 0, count = 0;
        subrange(begin, end, first, count);
        return runtime::Ref<TypedArray>::adopt(
            new TypedArray(Over{}, buffer, byteOffset + first * static_cast<int32_t>(sizeof(Stored)), count));
    }

private:
    friend class ArrayBufferView;
    TypedArray(Over, runtime::Ref<Bytes> buf, int32_t offset, int32_t count)
        : ArrayBufferView(Over{}, Code, std::move(buf), offset, count) {}

    static int32_t checkedCount(std::optional<int32_t> elements) {
        if (!elements) throwInvalidArguments(Code);
        return *elements;
    }
    static Stored convert(Value value) noexcept {
        if constexpr (Code == UInt8Clamped) {
            return static_cast<Stored>(value < 0 ? 0 : value > 255 ? 255 : value);
        } else if constexpr (std::is_integral_v<Stored>) {
            // Integer kinds keep the low bits of the value.
            return static_cast<Stored>(static_cast<uint32_t>(value));
        } else {
            return static_cast<Stored>(value);
        }
    }
};

using Int8Array = TypedArray<ArrayBufferView::Int8>;
using Int16Array = TypedArray<ArrayBufferView::Int16>;
using Int32Array = TypedArray<ArrayBufferView::Int32>;
using UInt8Array = TypedArray<ArrayBufferView::UInt8>;
using UInt8ClampedArray = TypedArray<ArrayBufferView::UInt8Clamped>;
using UInt16Array = TypedArray<ArrayBufferView::UInt16>;
using UInt32Array = TypedArray<ArrayBufferView::UInt32>;
using Float32Array = TypedArray<ArrayBufferView::Float32>;
using Float64Array = TypedArray<ArrayBufferView::Float64>;

}  // namespace wren::utils
