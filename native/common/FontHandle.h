// The native font face handed out by the font entries ("wren_font_load_*") as an "o" handle.
// The shaping entries and the vector-graphics entries take the same handle: they hold a Ref to it
// for as long as they use its FT_Face, because FreeType reads the face from `bytes` in place.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace native {

class FontFace : public runtime::Object {
public:
    // Null when the bytes hold no face FreeType can read.
    [[nodiscard]] static runtime::Ref<FontFace> fromBytes(std::vector<uint8_t> bytes);
    // Null when the file cannot be read or holds no readable face.
    [[nodiscard]] static runtime::Ref<FontFace> fromFile(const std::string& path);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() override;

    [[nodiscard]] FT_Face face() const noexcept { return __face; }
    [[nodiscard]] const std::vector<uint8_t>& bytes() const noexcept { return __bytes; }

private:
    FontFace(FT_Face face, std::vector<uint8_t> bytes) : __face(face), __bytes(std::move(bytes)) {}

    FT_Face __face = nullptr;
    std::vector<uint8_t> __bytes;
};

// The process's one FreeType library. FreeType lets faces of one library be opened and closed
// from one thread at a time only, so take freeTypeMutex() around FT_New_*/FT_Done_Face.
[[nodiscard]] FT_Library freeTypeLibrary();
[[nodiscard]] std::mutex& freeTypeMutex();

}  // namespace native
