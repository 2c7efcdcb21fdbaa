#include "wren/utils/ArrayBufferView.h"

#include <algorithm>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Value.h"

namespace wren::utils {

using runtime::Ref;

namespace {
namespace array_buffer_view_reflection {

// A buffer written by name must hold the whole view; a smaller one is refused.
template <class M>
std::function<void(ArrayBufferView&, const runtime::Value&)> checkedWrite(M ArrayBufferView::*member) {
    return [member](ArrayBufferView& view, const runtime::Value& value) {
        M before = view.*member;
        view.*member = runtime::fromValue<M>(value);
        const int64_t end = int64_t{view.byteOffset} + int64_t{view.length} * view.bytesPerElement;
        const int64_t held = view.buffer ? view.buffer->availableLength() : 0;
        if (view.byteOffset < 0 || view.length < 0 || view.byteLength < 0 || end > held ||
            int64_t{view.byteOffset} + view.byteLength > held) {
            view.*member = std::move(before);
            throw TAError(TAError::RangeError);
        }
    };
}

template <class M>
std::function<runtime::Value(ArrayBufferView&)> read(M ArrayBufferView::*member) {
    return [member](ArrayBufferView& view) { return runtime::toValue(view.*member); };
}

}  // namespace array_buffer_view_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(ArrayBufferView, "wren.utils.ArrayBufferView", runtime::Object) {
    using namespace array_buffer_view_reflection;
    // The element size is fixed at construction and every element access relies on it, so a type
    // written by name must be a kind of that size (Int32 to Float32, say); any other is refused.
    c.field("type", read(&ArrayBufferView::type),
            [](ArrayBufferView& view, const runtime::Value& value) {
                const int32_t type = value.toInt32();
                if (type < ArrayBufferView::None || type > ArrayBufferView::Float64 ||
                    ArrayBufferView::bytesPerElementOf(type) != view.bytesPerElement) {
                    throw TAError(TAError::RangeError);
                }
                view.type = type;
            })
        .field("buffer", read(&ArrayBufferView::buffer), checkedWrite(&ArrayBufferView::buffer))
        // The view's place in its buffer and its element size are fixed at construction: every
        // element loop, and every layer that copies a view's bytes, takes them as they were made.
        .field("byteOffset", read(&ArrayBufferView::byteOffset))
        .field("byteLength", read(&ArrayBufferView::byteLength))
        .field("length", read(&ArrayBufferView::length))
        .field("bytesPerElement", read(&ArrayBufferView::bytesPerElement));
    c.method("copyFromArray", 2, [](ArrayBufferView& view, runtime::Args a) {
        const auto numbers = runtime::arg<std::vector<double>>(a, 0);
        view.copyFromArray(numbers, runtime::arg<std::optional<int32_t>>(a, 1));
        return runtime::Value();
    });
    c.constructor([](runtime::Args a) {
        return ArrayBufferView::_new(runtime::arg<std::optional<int32_t>>(a, 0), runtime::arg<int32_t>(a, 1));
    });
}

int32_t ArrayBufferView::bytesPerElementOf(int32_t type) noexcept {
    switch (type) {
        case Int16: case UInt16: return 2;
        case Int32: case UInt32: case Float32: return 4;
        case Float64: return 8;
        default: return 1;
    }
}

const char* ArrayBufferView::kindName(int32_t type) noexcept {
    switch (type) {
        case Int8: return "Int8Array";
        case Int16: return "Int16Array";
        case Int32: return "Int32Array";
        case UInt8: return "UInt8Array";
        case UInt8Clamped: return "UInt8ClampedArray";
        case UInt16: return "UInt16Array";
        case UInt32: return "UInt32Array";
        case Float32: return "Float32Array";
        case Float64: return "Float64Array";
        default: return "ArrayBuffer";
    }
}

ArrayBufferView::ArrayBufferView(std::optional<int32_t> elements, int32_t type)
    : type(type), bytesPerElement(bytesPerElementOf(type)) {
    if (!elements || *elements == 0) return;
    const int32_t count = *elements < 0 ? 0 : *elements;
    const int64_t bytes = int64_t{count} * bytesPerElement;
    if (bytes > INT32_MAX) throwRange();
    byteLength = static_cast<int32_t>(bytes);
    buffer = Bytes::alloc(byteLength);
    length = count;
}

ArrayBufferView::ArrayBufferView(Over, int32_t type, Ref<Bytes> buf, int32_t offset, int32_t count)
    : type(type), buffer(std::move(buf)), byteOffset(offset), length(count), bytesPerElement(bytesPerElementOf(type)) {
    byteLength = count * bytesPerElement;
}

ArrayBufferView::ArrayBufferView(int32_t type, const Ref<Bytes>& source) : ArrayBufferView(std::nullopt, type) {
    if (!source) throwInvalidArguments(type);
    if (source->length % bytesPerElement != 0 || source->length < 0) throwRange();
    // A buffer whose length claims more than its storage holds cannot be viewed safely.
    if (source->availableLength() != source->length) throwRange();
    buffer = source;
    byteOffset = 0;
    byteLength = source->length;
    length = byteLength / bytesPerElement;
}

ArrayBufferView::ArrayBufferView(int32_t type, std::span<const double> array)
    : type(type), bytesPerElement(bytesPerElementOf(type)) {
    const int64_t bytes = static_cast<int64_t>(array.size()) * bytesPerElement;
    if (bytes > INT32_MAX) throwRange();
    length = static_cast<int32_t>(array.size());
    byteLength = static_cast<int32_t>(bytes);
    buffer = Bytes::alloc(byteLength);
    copyFromArray(array, 0);
}

Ref<ArrayBufferView> ArrayBufferView::_new(std::optional<int32_t> elements, int32_t type) {
    auto make = [&](auto* kind) -> Ref<ArrayBufferView> {
        using K = std::remove_pointer_t<decltype(kind)>;
        // The count form of the kind throws for a missing count, where new() makes an empty view.
        return runtime::make<K>(std::optional<int32_t>(elements.value_or(0)));
    };
    switch (type) {
        case Int8: return make(static_cast<Int8Array*>(nullptr));
        case Int16: return make(static_cast<Int16Array*>(nullptr));
        case Int32: return make(static_cast<Int32Array*>(nullptr));
        case UInt8: return make(static_cast<UInt8Array*>(nullptr));
        case UInt8Clamped: return make(static_cast<UInt8ClampedArray*>(nullptr));
        case UInt16: return make(static_cast<UInt16Array*>(nullptr));
        case UInt32: return make(static_cast<UInt32Array*>(nullptr));
        case Float32: return make(static_cast<Float32Array*>(nullptr));
        case Float64: return make(static_cast<Float64Array*>(nullptr));
        default: return runtime::make<ArrayBufferView>(elements, type);
    }
}

void ArrayBufferView::throwRange() { throw TAError(TAError::RangeError); }

void ArrayBufferView::throwInvalidArguments(int32_t type) {
    throw runtime::Exception(std::string("Invalid constructor arguments for ") + kindName(type));
}

uint8_t* ArrayBufferView::bytes() const noexcept {
    uint8_t* base = buffer ? buffer->getData() : nullptr;
    return base ? base + byteOffset : nullptr;
}

size_t ArrayBufferView::blockLength() const {
    if (!buffer || byteOffset < 0 || byteLength <= 0) return 0;
    const int64_t held = int64_t{buffer->availableLength()} - byteOffset;
    return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(byteLength, held)));
}

void ArrayBufferView::blockAssign(std::vector<uint8_t> data) {
    const size_t whole = data.size() / static_cast<size_t>(bytesPerElement);
    if (whole * static_cast<size_t>(bytesPerElement) > static_cast<size_t>(INT32_MAX)) throwRange();
    auto fresh = runtime::make<Bytes>(0, nullptr);
    fresh->blockAssign(std::move(data));
    buffer = std::move(fresh);
    byteOffset = 0;
    length = static_cast<int32_t>(whole);
    byteLength = length * bytesPerElement;
}

void ArrayBufferView::checkRange(int32_t index, int32_t count) const {
    if (index < 0 || count < 0 || int64_t{index} + count > length) throwRange();
    if (count == 0) return;
    const int64_t end = int64_t{byteOffset} + (int64_t{index} + count) * bytesPerElement;
    if (!buffer || byteOffset < 0 || end > buffer->availableLength()) throwRange();
}

void ArrayBufferView::copyFromArray(std::span<const double> array, std::optional<int32_t> offset) {
    if (type == None) throw runtime::Exception("copyFromArray on a base type ArrayBuffer");
    if (type > Float64 || type < None) return;
    const int32_t first = offset.value_or(0);
    const int64_t n = static_cast<int64_t>(array.size());
    if (n > INT32_MAX) throwRange();
    checkRange(first, static_cast<int32_t>(n));
    // Written from the view's own first element: element `first` of this view, not of the buffer.
    uint8_t* out = bytes();
    for (int64_t i = 0; i < n; ++i) {
        const double v = array[static_cast<size_t>(i)];
        uint8_t* p = out + (first + i) * bytesPerElement;
        switch (type) {
            case Int8: case UInt8: *p = static_cast<uint8_t>(runtime::toInt32(v)); break;
            case Int16: case UInt16: {
                const auto s = static_cast<uint16_t>(runtime::toInt32(v));
                std::memcpy(p, &s, 2);
                break;
            }
            case Int32: case UInt32: {
                const int32_t s = runtime::toInt32(v);
                std::memcpy(p, &s, 4);
                break;
            }
            case UInt8Clamped: {
                const int32_t k = runtime::toInt32(v);
                *p = static_cast<uint8_t>(k < 0 ? 0 : k > 255 ? 255 : k);
                break;
            }
            case Float32: {
                const auto f = static_cast<float>(v);
                std::memcpy(p, &f, 4);
                break;
            }
            case Float64: std::memcpy(p, &v, 8); break;
            default: break;
        }
    }
}

void ArrayBufferView::set(const Ref<ArrayBufferView>& view) {
    if (!view) throw runtime::Exception("Invalid .set call. either view, or array must be not-null.");
    if (view->byteLength == 0) return;
    if (view->byteLength > byteLength || !buffer) throw OutsideBounds();
    buffer->blit(byteOffset, view->buffer, view->byteOffset, view->byteLength);
}

void ArrayBufferView::subrange(int32_t begin, std::optional<int32_t> end, int32_t& first, int32_t& count) const noexcept {
    auto clamp = [this](int64_t p) -> int32_t {
        if (p < 0) p += length;
        return static_cast<int32_t>(p < 0 ? 0 : p > length ? length : p);
    };
    first = clamp(begin);
    const int32_t last = clamp(end.value_or(length));
    count = last > first ? last - first : 0;
}

Ref<ArrayBufferView> ArrayBufferView::makeOver(int32_t type, Ref<Bytes> buf, int32_t offset, int32_t count) {
    switch (type) {
        case Int8: return Ref<ArrayBufferView>::adopt(new Int8Array(Over{}, std::move(buf), offset, count));
        case Int16: return Ref<ArrayBufferView>::adopt(new Int16Array(Over{}, std::move(buf), offset, count));
        case Int32: return Ref<ArrayBufferView>::adopt(new Int32Array(Over{}, std::move(buf), offset, count));
        case UInt8: return Ref<ArrayBufferView>::adopt(new UInt8Array(Over{}, std::move(buf), offset, count));
        case UInt8Clamped: return Ref<ArrayBufferView>::adopt(new UInt8ClampedArray(Over{}, std::move(buf), offset, count));
        case UInt16: return Ref<ArrayBufferView>::adopt(new UInt16Array(Over{}, std::move(buf), offset, count));
        case UInt32: return Ref<ArrayBufferView>::adopt(new UInt32Array(Over{}, std::move(buf), offset, count));
        case Float32: return Ref<ArrayBufferView>::adopt(new Float32Array(Over{}, std::move(buf), offset, count));
        case Float64: return Ref<ArrayBufferView>::adopt(new Float64Array(Over{}, std::move(buf), offset, count));
        default: return Ref<ArrayBufferView>::adopt(new ArrayBufferView(Over{}, type, std::move(buf), offset, count));
    }
}

Ref<ArrayBufferView> ArrayBufferView::subarray(int32_t begin, std::optional<int32_t> end) const {
    int32_t first = 0, count = 0;
    subrange(begin, end, first, count);
    return makeOver(type, buffer, byteOffset + first * bytesPerElement, count);
}

}  // namespace wren::utils
