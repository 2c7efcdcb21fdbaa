#include "wren/text/harfbuzz/_HBBuffer/HBBuffer_Impl_.h"

#include "wren/_internal/backend/native/NativeCFFI.h"
#include "runtime/ClassInfo.h"

namespace wren::text::harfbuzz::_HBBuffer {

using runtime::Ref;
using runtime::Value;
using N = _internal::backend::native::NativeCFFI;

RUNTIME_REGISTER_CLASS(HBBuffer_Impl_, "wren.text.harfbuzz._HBBuffer.HBBuffer_Impl_", runtime::Object) {
    using runtime::Args;
    using runtime::arg;
    c.staticMethod("_new", 0, [](Args) { return HBBuffer_Impl_::_new(); })
        .staticMethod("reset", 1, [](Args a) {
            HBBuffer_Impl_::reset(arg<Value>(a, 0));
            return Value();
        })
        .staticMethod("addUTF16", 5, [](Args a) {
            HBBuffer_Impl_::addUTF16(arg<Value>(a, 0), arg<double>(a, 1), arg<int32_t>(a, 2), arg<int32_t>(a, 3), arg<int32_t>(a, 4));
            return Value();
        })
        .staticMethod("getGlyphInfo", 1, [](Args a) { return runtime::toValue(HBBuffer_Impl_::getGlyphInfo(arg<Value>(a, 0))); })
        .staticMethod("getGlyphPositions", 1, [](Args a) {
            return runtime::toValue(HBBuffer_Impl_::getGlyphPositions(arg<Value>(a, 0)));
        });
}

namespace {
namespace hb_buffer_detail {

int32_t readLE(const utils::Bytes& bytes, int32_t at) {
    const uint8_t* data = bytes.getData();
    const int32_t available = bytes.availableLength();
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t p = at + i;
        if (p >= 0 && p < available) v |= static_cast<uint32_t>(data[p]) << (8 * i);
    }
    return static_cast<int32_t>(v);
}

}  // namespace hb_buffer_detail
}  // namespace

HBBuffer HBBuffer_Impl_::_new() { return N::wren_hb_buffer_create(); }
void HBBuffer_Impl_::reset(const HBBuffer& buffer) { N::wren_hb_buffer_reset(buffer); }

void HBBuffer_Impl_::addUTF16(const HBBuffer& buffer, double text, int32_t textLength, int32_t itemOffset, int32_t itemLength) {
    N::wren_hb_buffer_add_utf16(buffer, text, textLength, itemOffset, itemLength);
}

std::vector<Ref<HBGlyphInfo>> HBBuffer_Impl_::glyphInfosOf_(const utils::Bytes& bytes) {
    using hb_buffer_detail::readLE;
    std::vector<Ref<HBGlyphInfo>> out;
    for (int32_t at = 0; at < bytes.length; at += 12) {
        auto info = runtime::make<HBGlyphInfo>();
        info->codepoint = readLE(bytes, at);
        info->mask = readLE(bytes, at + 4);
        info->cluster = readLE(bytes, at + 8);
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<Ref<HBGlyphPosition>> HBBuffer_Impl_::glyphPositionsOf_(const utils::Bytes& bytes) {
    using hb_buffer_detail::readLE;
    std::vector<Ref<HBGlyphPosition>> out;
    for (int32_t at = 0; at < bytes.length; at += 16) {
        auto position = runtime::make<HBGlyphPosition>();
        position->xAdvance = readLE(bytes, at);
        position->yAdvance = readLE(bytes, at + 4);
        position->xOffset = readLE(bytes, at + 8);
        position->yOffset = readLE(bytes, at + 12);
        out.push_back(std::move(position));
    }
    return out;
}

std::optional<std::vector<Ref<HBGlyphInfo>>> HBBuffer_Impl_::getGlyphInfo(const HBBuffer& buffer) {
    auto bytes = N::wren_hb_buffer_get_glyph_infos(buffer, Value(utils::Bytes::alloc(0))).as<utils::Bytes>();
    if (!bytes) return std::nullopt;
    return glyphInfosOf_(*bytes);
}

std::optional<std::vector<Ref<HBGlyphPosition>>> HBBuffer_Impl_::getGlyphPositions(const HBBuffer& buffer) {
    auto bytes = N::wren_hb_buffer_get_glyph_positions(buffer, Value(utils::Bytes::alloc(0))).as<utils::Bytes>();
    if (!bytes) return std::nullopt;
    return glyphPositionsOf_(*bytes);
}

}  // namespace wren::text::harfbuzz::_HBBuffer
