#include "heron/text/_internal/TextLayout.h"

#include <algorithm>
#include <cstring>

#include "heron/text/_internal/LayoutWork.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/text/harfbuzz/HB.h"
#include "wren/text/harfbuzz/_HBBuffer/HBBuffer_Impl_.h"
#include "wren/text/harfbuzz/_HBFTFont/HBFTFont_Impl_.h"
#include "wren/text/harfbuzz/_HBLanguage/HBLanguage_Impl_.h"

namespace heron::text::_internal {

using runtime::Ref;
using runtime::Value;
using N = wren::_internal::backend::native::NativeCFFI;
namespace hb = wren::text::harfbuzz;

RUNTIME_REGISTER_CLASS(TextLayout, "heron.text._internal.TextLayout", runtime::Object) {
    c.field("autoHint", &TextLayout::autoHint)
        .field("letterSpacing", &TextLayout::letterSpacing)
        .field("__dirty", &TextLayout::__dirty)
        .field("__hbFontSize", &TextLayout::__hbFontSize);
}

namespace {
namespace text_layout_detail {

// HarfBuzz's tag of the common script: the four characters "Zyyy".
constexpr int32_t kCommonScriptTag = ('Z' << 24) | ('y' << 16) | ('y' << 8) | 'y';
// One cluster per character, so clusters index the 16-bit code units.
constexpr int32_t kClusterLevelCharacters = 2;
// The shaper's glyph flag: shaping the text cut at this glyph's cluster may give other glyphs.
constexpr int32_t kGlyphUnsafeToBreak = 1;

int32_t validDirection(int32_t direction) { return direction >= 4 && direction <= 7 ? direction : 0; }

}  // namespace text_layout_detail
}  // namespace

namespace tld = text_layout_detail;

TextLayout::TextLayout(const std::optional<std::u16string>& text, Ref<wren::text::Font> font, std::optional<int32_t> size,
                       std::optional<int32_t> direction, const std::optional<std::string>& script,
                       const std::optional<std::string>& language) {
    __hbFontSize = -1;
    letterSpacing = 0;
    set_text(text ? text : std::u16string());
    set_font(font);
    set_size(size.value_or(12));
    __direction = direction.value_or(4);
    __script = script ? script : std::string("Zyyy");
    __language = language ? language : std::string("en");
    positions = emptyGlyphPositions();
    __dirty = true;
    __create(__direction, __script, __language);
}

const std::optional<std::u16string>& TextLayout::set_text(const std::optional<std::u16string>& value) {
    if (value != text) {
        text = value;
        __dirty = true;
    }
    return text;
}

const Ref<wren::text::Font>& TextLayout::set_font(const Ref<wren::text::Font>& value) {
    if (value.get() != font.get()) {
        font = value;
        __dirty = true;
    }
    return font;
}

int32_t TextLayout::set_size(int32_t value) {
    if (value != size) {
        size = value;
        __dirty = true;
    }
    return size;
}

const GlyphPositionsRef& TextLayout::get_positions() {
    if (__dirty) {
        __dirty = false;
        __position();
    }
    return positions;
}

void TextLayout::__create(int32_t direction, const std::optional<std::string>&, const std::optional<std::string>& language) {
    if (!language || language->size() != 4) return;
    __hbBuffer = hb::_HBBuffer::HBBuffer_Impl_::_new();
    N::wren_hb_buffer_set_direction(__hbBuffer, tld::validDirection(direction));
    N::wren_hb_buffer_set_script(__hbBuffer, tld::kCommonScriptTag);
    N::wren_hb_buffer_set_language(__hbBuffer, hb::_HBLanguage::HBLanguage_Impl_::_new(language));
}

ShapingSettings TextLayout::nextShaping_() const {
    if (shapeOverride_) return ShapingSettings{font, size, letterSpacing, false};
    // A change of font or size makes a new native font, hinted as `autoHint` says then.
    const bool remade = font.get() != __font.get() || size != __hbFontSize;
    return ShapingSettings{font, size, letterSpacing, remade ? autoHint : hbFontHinted_};
}

void TextLayout::__position() {
    auto result = std::make_shared<GlyphPositions>();
    positions = result;
    shapedWith_ = ShapingSettings{font, size, letterSpacing, false};
    if (!text || text->empty() || !font || font->src.isNull()) return;
    LayoutWork::shaped += static_cast<int64_t>(text->size());

    if (shapeOverride_) {
        shapeOverride_(*this, *result);
        return;
    }

    const size_t bytes = text->size() * sizeof(char16_t);
    if (!__buffer || __buffer->data.size() < bytes) __buffer = runtime::make<wren::utils::BytesData>(std::max<size_t>(bytes, text->size() * 5));
    uint8_t* address = __buffer->recordAddress();
    std::memcpy(address, text->data(), bytes);

    if (font.get() != __font.get() || size != __hbFontSize) {
        __font = font;
        font->__setSize(size, 72);
        __hbFont = hb::_HBFTFont::HBFTFont_Impl_::_new(font);
        __hbFontSize = size;
        hbFontHinted_ = autoHint;
        if (autoHint) N::wren_hb_ft_font_set_load_flags(__hbFont, 0);
    } else {
        font->__setSize(size, 72);
    }
    shapedWith_.hinted = hbFontHinted_;

    if (__hbBuffer.isNull()) {
        __hbBuffer = hb::_HBBuffer::HBBuffer_Impl_::_new();
    } else {
        hb::_HBBuffer::HBBuffer_Impl_::reset(__hbBuffer);
    }
    N::wren_hb_buffer_set_direction(__hbBuffer, tld::validDirection(__direction));
    N::wren_hb_buffer_set_script(__hbBuffer, tld::kCommonScriptTag);
    N::wren_hb_buffer_set_language(__hbBuffer, hb::_HBLanguage::HBLanguage_Impl_::_new(__language));
    N::wren_hb_buffer_set_cluster_level(__hbBuffer, tld::kClusterLevelCharacters);
    hb::_HBBuffer::HBBuffer_Impl_::addUTF16(__hbBuffer, static_cast<double>(reinterpret_cast<uintptr_t>(address)),
                                            static_cast<int32_t>(text->size()), 0, -1);
    hb::HB::shape(__hbFont, __hbBuffer, Value());

    const auto infos = hb::_HBBuffer::HBBuffer_Impl_::getGlyphInfo(__hbBuffer);
    const auto glyphs = hb::_HBBuffer::HBBuffer_Impl_::getGlyphPositions(__hbBuffer);
    if (!infos || !glyphs) return;
    const size_t count = std::min(infos->size(), glyphs->size());
    result->reserve(text->size());
    int32_t lastCluster = -1;
    bool oneEach = true;
    for (size_t i = 0; i < count; ++i) {
        const auto& info = *(*infos)[i];
        const auto& g = *(*glyphs)[i];
        for (int32_t k = lastCluster + 1; k < info.cluster; ++k) result->push_back(GlyphPosition{{}, 0, true, {}});
        // A glyph that does not stand at its own code unit: a second glyph of one character, or
        // glyphs out of text order.
        if (static_cast<size_t>(info.cluster) != result->size()) oneEach = false;
        result->push_back(GlyphPosition{{g.xAdvance / 64.0 + letterSpacing, g.yAdvance / 64.0},
                                        info.codepoint,
                                        (info.mask & tld::kGlyphUnsafeToBreak) != 0,
                                        {g.xOffset / 64.0, g.yOffset / 64.0}});
        lastCluster = info.cluster;
    }
    if (!oneEach) {
        for (GlyphPosition& p : *result) p.unsafeToBreak_ = true;
    }
}

}  // namespace heron::text::_internal
