#include "wren/utils/Bytes.h"

#include <algorithm>
#include <cstring>

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/format/Deflate.h"
#include "wren/_internal/format/GZip.h"
#include "wren/_internal/format/LZMA.h"
#include "wren/_internal/format/Zlib.h"
#include "wren/app/Future.h"
#include "wren/net/_HTTPRequest_wren_utils_Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace wren::utils {

using runtime::Ref;

RUNTIME_REGISTER_CLASS(Bytes, "wren.utils.Bytes", runtime::Object) {
    // The length and the storage are kept in step by the buffer itself (every access trusts the
    // length to lie inside the storage), so both read by name and neither is written by name.
    c.field("length", [](Bytes& bytes) { return runtime::Value(bytes.length); })
        .field("b", [](Bytes& bytes) { return runtime::Value(bytes.b); });
    c.staticMethod("_new", &Bytes::_new, runtime::mayBeNull<1>);
    c.staticMethod("alloc", &Bytes::alloc);
    c.staticMethod("fromBytes", &Bytes::fromBytes, runtime::mayBeNull<0>);
    c.staticMethod("fromFile", 1, [](runtime::Args a) { return runtime::Value(Bytes::fromFile(runtime::arg<std::string>(a, 0))); });
    c.staticMethod("decompress", &Bytes::decompress, runtime::mayBeNull<0>);  // null bytes decompress to null
    c.staticMethod("loadFromFile", 1, [](runtime::Args a) {
        return runtime::Value(Bytes::loadFromFile(runtime::arg<std::optional<std::string>>(a, 0)));
    });
    c.staticMethod("ofString", 1, [](runtime::Args a) { return runtime::Value(Bytes::ofString(runtime::arg<std::string>(a, 0))); });
    c.constructor([](runtime::Args a) {
        return Bytes::_new(runtime::arg<int32_t>(a, 0), runtime::argOr<Ref<BytesData>>(a, 1, nullptr));
    });
}

BytesData::~BytesData() {
    if (recorded_) runtime::native::forgetBlock(recorded_);
}

uint8_t* BytesData::recordAddress() {
    if (data.empty()) data.push_back(0);
    if (recorded_ != data.data()) {
        if (recorded_) runtime::native::forgetBlock(recorded_);
        recorded_ = data.data();
        runtime::native::recordBlock(recorded_, data.size());
    }
    return data.data();
}

Bytes::Bytes(int32_t length, Ref<BytesData> storage)
    : length(length), b(storage ? std::move(storage) : runtime::make<BytesData>()) {}

Ref<Bytes> Bytes::_new(int32_t length, Ref<BytesData> data) {
    const size_t held = data ? data->data.size() : 0;
    if (length < 0 || static_cast<size_t>(length) > held) throw OutsideBounds();
    return runtime::make<Bytes>(length, std::move(data));
}

Ref<Bytes> Bytes::alloc(int32_t length) {
    // Every store sized by a length goes through here: typed arrays, pixel buffers, these.
    runtime::limits::within(length, runtime::limits::MaxBytes, "Byte length");
    auto storage = length > 0 ? runtime::make<BytesData>(static_cast<size_t>(length)) : runtime::make<BytesData>();
    return runtime::make<Bytes>(length, std::move(storage));
}

Ref<Bytes> Bytes::fromBytes(const Ref<Bytes>& bytes) {
    if (!bytes) return nullptr;
    return runtime::make<Bytes>(bytes->length, bytes->b);
}

Ref<Bytes> Bytes::ofString(std::string_view s) {
    auto storage = runtime::make<BytesData>(std::vector<uint8_t>(s.begin(), s.end()));
    return runtime::make<Bytes>(static_cast<int32_t>(s.size()), std::move(storage));
}

void Bytes::blockAssign(std::vector<uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw OutsideBounds();
    length = static_cast<int32_t>(bytes.size());
    b = runtime::make<BytesData>(std::move(bytes));
}

Ref<Bytes> Bytes::fromFile(const std::string& path) {
    auto buffer = alloc(0);
    wren::_internal::backend::native::NativeCFFI::wren_bytes_read_file(path, runtime::Value(buffer));
    return buffer->length > 0 ? buffer : nullptr;
}

Ref<app::Future> Bytes::loadFromFile(const std::optional<std::string>& path) {
    return runtime::make<net::_HTTPRequest_wren_utils_Bytes>()->load(path);
}

Ref<Bytes> Bytes::decompress(const Ref<Bytes>& bytes, CompressionAlgorithm algorithm) {
    namespace format = wren::_internal::format;
    switch (algorithm) {
        case CompressionAlgorithm::DEFLATE: return format::Deflate::decompress(bytes);
        case CompressionAlgorithm::GZIP: return format::GZip::decompress(bytes);
        case CompressionAlgorithm::LZMA: return format::LZMA::decompress(bytes);
        case CompressionAlgorithm::ZLIB: return format::Zlib::decompress(bytes);
    }
    return nullptr;
}

int32_t Bytes::availableLength() const noexcept {
    const size_t held = b ? b->data.size() : 0;
    if (length <= 0) return 0;
    return static_cast<size_t>(length) < held ? length : static_cast<int32_t>(held);
}

uint8_t* Bytes::getData() const noexcept { return b && !b->data.empty() ? b->data.data() : nullptr; }

void Bytes::blit(int32_t pos, const Ref<Bytes>& src, int32_t srcpos, int32_t len) {
    if (!src || pos < 0 || srcpos < 0 || len < 0) throw OutsideBounds();
    const int64_t destEnd = int64_t{pos} + len;
    const int64_t srcEnd = int64_t{srcpos} + len;
    if (destEnd > length || srcEnd > src->length) throw OutsideBounds();
    if (destEnd > availableLength() || srcEnd > src->availableLength()) throw OutsideBounds();
    if (len == 0) return;
    // Both buffers may share storage, so the ranges may overlap.
    std::memmove(b->data.data() + pos, src->b->data.data() + srcpos, static_cast<size_t>(len));
}

int32_t Bytes::get(int32_t pos) const {
    if (pos < 0 || pos >= availableLength()) throw OutsideBounds();
    return b->data[static_cast<size_t>(pos)];
}

void Bytes::set(int32_t pos, int32_t value) {
    if (pos < 0 || pos >= availableLength()) throw OutsideBounds();
    b->data[static_cast<size_t>(pos)] = static_cast<uint8_t>(value);
}

}  // namespace wren::utils
