// The native font handle: a FreeType face as the program holds it (the `src` of a loaded font),
// passed back as an "o" value to the font and cairo entries. It keeps the bytes the face was
// opened from, since FreeType reads them for as long as the face lives.
#pragma once

#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native {

// The process-wide FreeType library; made on first use, on the main thread.
FT_Library freeTypeLibrary();

class FontFace : public runtime::Object {
public:
    // Opens face `faceIndex` of a font file held in memory; null when FreeType cannot read it.
    [[nodiscard]] static runtime::Ref<FontFace> fromBytes(std::vector<uint8_t> bytes, int32_t faceIndex = 0);

    // Adopts a face opened by the caller over `bytes` (which must be the memory the face reads).
    FontFace(FT_Face face, std::vector<uint8_t> bytes) : face_(face), bytes_(std::move(bytes)) {}
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] FT_Face face() const noexcept { return face_; }
    [[nodiscard]] const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }

private:
    FT_Face face_ = nullptr;
    std::vector<uint8_t> bytes_;
};

}  // namespace native
