// The text-shaping objects handed out as "o" handles by the shaping entries. A shaping font keeps
// the font face it was made from alive, since the shaper reads glyphs through that face.
#pragma once

#include <hb-ft.h>
#include <hb.h>

#include "native/common/FontHandle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native::hb {

class HbBuffer : public runtime::Object {
public:
    HbBuffer() : buffer(hb_buffer_create()) {}
    ~HbBuffer() override { hb_buffer_destroy(buffer); }
    HbBuffer(const HbBuffer&) = delete;
    HbBuffer& operator=(const HbBuffer&) = delete;
    hb_buffer_t* buffer;
};

class HbFont : public runtime::Object {
public:
    explicit HbFont(runtime::Ref<FontFace> face) : face(std::move(face)), font(hb_ft_font_create_referenced(this->face->face())) {}
    ~HbFont() override { hb_font_destroy(font); }
    HbFont(const HbFont&) = delete;
    HbFont& operator=(const HbFont&) = delete;
    runtime::Ref<FontFace> face;
    hb_font_t* font;
};

// Languages are interned by the shaper and live as long as the process.
class HbLanguage : public runtime::Object {
public:
    explicit HbLanguage(hb_language_t language) : language(language) {}
    hb_language_t language;
};

}  // namespace native::hb
