// The HarfBuzz block: buffers, shaping fonts made from FreeType faces, languages and shaping.
// Glyph records go back as packed little-endian 32-bit fields: information as codepoint, mask,
// cluster (12 bytes a glyph); positions as x advance, y advance, x offset, y offset (16 bytes).
#include <cstdint>
#include <cstring>

#include "native/common/MemoryAccess.h"
#include "native/hb/HbHandles.h"
#include "runtime/NativeEntry.h"

namespace native::hb {
namespace {
namespace hb_entries {

using runtime::Value;

HbBuffer* bufferOf(const Value& v) { return dynamic_cast<HbBuffer*>(v.asObject().get()); }
HbFont* fontOf(const Value& v) { return dynamic_cast<HbFont*>(v.asObject().get()); }

void putLE(uint8_t* out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(u);
    out[1] = static_cast<uint8_t>(u >> 8);
    out[2] = static_cast<uint8_t>(u >> 16);
    out[3] = static_cast<uint8_t>(u >> 24);
}

// The text is `length` UTF-16 code units at `address`, which must lie in a recorded block that
// holds all of them. The item window must lie inside the text (an item length of -1 runs to its
// end). A window outside the text, or a buffer that holds shaped glyphs, takes nothing.
void addUtf16(const Value& buffer, double address, int32_t length, int32_t itemOffset, int32_t itemLength) {
    constexpr const char* entry = "wren_hb_buffer_add_utf16";
    auto* b = bufferOf(buffer);
    if (!b || length < 0 || itemOffset < 0 || itemOffset > length) return;
    if (itemLength < -1 || (itemLength >= 0 && itemLength > length - itemOffset)) return;
    // The shaper aborts the process when characters are added to glyphs.
    if (hb_buffer_get_content_type(b->buffer) == HB_BUFFER_CONTENT_TYPE_GLYPHS) return;
    if (length == 0) {
        static const uint16_t kNoText[1] = {0};
        hb_buffer_add_utf16(b->buffer, kNoText, 0, 0, 0);
        return;
    }
    const std::byte* text = memoryAt(entry, address, static_cast<uint64_t>(length) * sizeof(uint16_t));
    if (reinterpret_cast<uintptr_t>(text) % alignof(uint16_t) != 0) return;
    hb_buffer_add_utf16(b->buffer, reinterpret_cast<const uint16_t*>(text), length, static_cast<unsigned>(itemOffset), itemLength);
}

Value create() { return Value(runtime::make<HbBuffer>()); }

template <size_t RecordSize, class Fill>
Value writeRecords(const Value& bytes, unsigned count, Fill fill) {
    auto* block = runtime::native::byteBlockOf(bytes);
    if (!block) return nullptr;
    std::vector<uint8_t> records(static_cast<size_t>(count) * RecordSize);
    for (unsigned i = 0; i < count; ++i) fill(i, records.data() + static_cast<size_t>(i) * RecordSize);
    block->blockAssign(std::move(records));
    return bytes;
}

Value glyphInfos(const Value& buffer, const Value& bytes) {
    auto* b = bufferOf(buffer);
    if (!b) return nullptr;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(b->buffer, &count);
    return writeRecords<12>(bytes, count, [&](unsigned i, uint8_t* out) {
        putLE(out, static_cast<int32_t>(infos[i].codepoint));
        putLE(out + 4, static_cast<int32_t>(infos[i].mask));
        putLE(out + 8, static_cast<int32_t>(infos[i].cluster));
    });
}

Value glyphPositions(const Value& buffer, const Value& bytes) {
    auto* b = bufferOf(buffer);
    if (!b) return nullptr;
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(b->buffer, &count);
    if (!positions) count = 0;
    return writeRecords<16>(bytes, count, [&](unsigned i, uint8_t* out) {
        putLE(out, positions[i].x_advance);
        putLE(out + 4, positions[i].y_advance);
        putLE(out + 8, positions[i].x_offset);
        putLE(out + 12, positions[i].y_offset);
    });
}

void reset(const Value& buffer) {
    if (auto* b = bufferOf(buffer)) hb_buffer_reset(b->buffer);
}

void setClusterLevel(const Value& buffer, int32_t level) {
    auto* b = bufferOf(buffer);
    if (!b || level < HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES || level > HB_BUFFER_CLUSTER_LEVEL_CHARACTERS) return;
    hb_buffer_set_cluster_level(b->buffer, static_cast<hb_buffer_cluster_level_t>(level));
}

// 0 clears the direction; 4 to 7 are left-to-right, right-to-left, top-to-bottom, bottom-to-top.
void setDirection(const Value& buffer, int32_t direction) {
    auto* b = bufferOf(buffer);
    if (!b || (direction != HB_DIRECTION_INVALID && (direction < HB_DIRECTION_LTR || direction > HB_DIRECTION_BTT))) return;
    hb_buffer_set_direction(b->buffer, static_cast<hb_direction_t>(direction));
}

void setLanguage(const Value& buffer, const Value& language) {
    auto* b = bufferOf(buffer);
    if (!b) return;
    auto* l = dynamic_cast<HbLanguage*>(language.asObject().get());
    hb_buffer_set_language(b->buffer, l ? l->language : HB_LANGUAGE_INVALID);
}

// A script is its four-letter tag packed big-endian ("Zyyy", the common script, is 1517910393).
void setScript(const Value& buffer, int32_t script) {
    if (auto* b = bufferOf(buffer)) hb_buffer_set_script(b->buffer, static_cast<hb_script_t>(static_cast<uint32_t>(script)));
}

// The shaping font measures at the size the face has now.
Value fontCreateReferenced(const Value& face) {
    auto f = face.as<FontFace>();
    if (!f || !f->face()) return nullptr;
    return Value(runtime::make<HbFont>(f));
}

void fontSetLoadFlags(const Value& font, int32_t flags) {
    if (auto* f = fontOf(font)) hb_ft_font_set_load_flags(f->font, flags);
}

Value languageFromString(const std::string& name) {
    if (name.empty()) return nullptr;
    hb_language_t language = hb_language_from_string(name.data(), static_cast<int>(name.size()));
    return language ? Value(runtime::make<HbLanguage>(language)) : Value();
}

Value languageDefault() { return Value(runtime::make<HbLanguage>(hb_language_get_default())); }

// Feature records carry no settings in this system, so shaping always runs with the defaults.
void shape(const Value& font, const Value& buffer, const Value& features) {
    auto* f = fontOf(font);
    auto* b = bufferOf(buffer);
    // Only characters can be shaped: the shaper aborts the process on a buffer of glyphs.
    if (!f || !b || hb_buffer_get_content_type(b->buffer) != HB_BUFFER_CONTENT_TYPE_UNICODE) return;
    hb_shape(f->font, b->buffer, nullptr, 0);
}

}  // namespace hb_entries
}  // namespace

NATIVE_ENTRY(wren_hb_buffer_add_utf16, hb_entries::addUtf16);
NATIVE_ENTRY(wren_hb_buffer_create, hb_entries::create);
NATIVE_ENTRY(wren_hb_buffer_get_glyph_infos, hb_entries::glyphInfos);
NATIVE_ENTRY(wren_hb_buffer_get_glyph_positions, hb_entries::glyphPositions);
NATIVE_ENTRY(wren_hb_buffer_reset, hb_entries::reset);
NATIVE_ENTRY(wren_hb_buffer_set_cluster_level, hb_entries::setClusterLevel);
NATIVE_ENTRY(wren_hb_buffer_set_direction, hb_entries::setDirection);
NATIVE_ENTRY(wren_hb_buffer_set_language, hb_entries::setLanguage);
NATIVE_ENTRY(wren_hb_buffer_set_script, hb_entries::setScript);
NATIVE_ENTRY(wren_hb_ft_font_create_referenced, hb_entries::fontCreateReferenced);
NATIVE_ENTRY(wren_hb_ft_font_set_load_flags, hb_entries::fontSetLoadFlags);
NATIVE_ENTRY(wren_hb_language_from_string, hb_entries::languageFromString);
NATIVE_ENTRY(wren_hb_language_get_default, hb_entries::languageDefault);
NATIVE_ENTRY(wren_hb_shape, hb_entries::shape);

}  // namespace native::hb
