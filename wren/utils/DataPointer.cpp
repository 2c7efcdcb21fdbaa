#include "wren/utils/DataPointer.h"

#include <algorithm>

#include "runtime/ClassInfo.h"

namespace wren::utils {

namespace {
namespace data_pointer_detail {

// Storage that holds at least one byte, so that its address exists, recorded for the native
// entries that will receive the address.
runtime::Ref<BytesData> addressable(const Bytes& buffer) {
    runtime::Ref<BytesData> storage = buffer.b;
    storage->recordAddress();
    return storage;
}

}  // namespace data_pointer_detail
}  // namespace

namespace {
namespace data_pointer_reflection {

// The conversions by name: there a data pointer is the address as a 64-bit float.
class DataPointer_Impl_ : public runtime::Object {
    RUNTIME_CLASS(DataPointer_Impl_);
};

template <class A>
runtime::Value convert(DataPointer (*conversion)(const runtime::Ref<A>&), runtime::Args a) {
    return runtime::Value(conversion(runtime::argOr<runtime::Ref<A>>(a, 0, nullptr)).toFloat());
}

}  // namespace data_pointer_reflection
}  // namespace

RUNTIME_REGISTER_CLASS(data_pointer_reflection::DataPointer_Impl_, "wren.utils._DataPointer.DataPointer_Impl_", runtime::Object) {
    using data_pointer_reflection::convert;
    c.staticMethod("_new", 1, [](runtime::Args a) { return runtime::Value(runtime::argOr(a, 0, 0.0)); });
    c.staticMethod("fromInt", 1, [](runtime::Args a) { return runtime::Value(static_cast<double>(runtime::argOr<int32_t>(a, 0, 0))); });
    c.staticMethod("fromArrayBuffer", [](runtime::Args a) { return convert(&DataPointer::fromArrayBuffer, a); });
    c.staticMethod("fromBytes", [](runtime::Args a) { return convert(&DataPointer::fromBytes, a); });
    c.staticMethod("fromArrayBufferView", [](runtime::Args a) { return convert(&DataPointer::fromArrayBufferView, a); });
    c.staticMethod("fromBytesPointer", 1, [](runtime::Args a) {
        return runtime::Value(DataPointer::fromBytesPointer(BytePointer(runtime::arg<runtime::Ref<BytePointerData>>(a, 0))).toFloat());
    });
}

DataPointer DataPointer::_new(double value) {
    DataPointer p;
    p.value_ = value;
    return p;
}

DataPointer DataPointer::fromInt(int32_t value) { return _new(static_cast<double>(value)); }

DataPointer DataPointer::fromArrayBuffer(const runtime::Ref<Bytes>& buffer) {
    if (!buffer) return {};
    return DataPointer(data_pointer_detail::addressable(*buffer), 0, buffer->availableLength());
}

DataPointer DataPointer::fromBytes(const runtime::Ref<Bytes>& bytes) { return fromArrayBuffer(bytes); }

DataPointer DataPointer::fromArrayBufferView(const runtime::Ref<ArrayBufferView>& view) {
    if (!view || !view->buffer) return {};
    return DataPointer(data_pointer_detail::addressable(*view->buffer), view->byteOffset, view->buffer->availableLength());
}

DataPointer DataPointer::fromBytesPointer(const BytePointer& pointer) {
    if (pointer.isNull() || !pointer->bytes) return {};
    const Bytes& bytes = *pointer->bytes;
    return DataPointer(data_pointer_detail::addressable(bytes), pointer->offset, bytes.availableLength());
}

double DataPointer::toFloat() const noexcept {
    if (!storage_) return value_;
    const auto base = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(storage_->data.data()));
    return static_cast<double>(base + static_cast<uint64_t>(offset_));
}

uint8_t* DataPointer::data() const noexcept {
    if (!storage_ || offset_ < 0 || offset_ > byteLimit()) return nullptr;
    return storage_->data.data() + offset_;
}

int64_t DataPointer::byteLength() const noexcept {
    if (!storage_ || offset_ < 0 || offset_ > byteLimit()) return 0;
    return byteLimit() - offset_;
}

}  // namespace wren::utils
