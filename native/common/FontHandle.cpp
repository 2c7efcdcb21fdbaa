#include "native/common/FontHandle.h"

#include <utility>

namespace native {

FT_Library freeTypeLibrary() {
    // Kept for the life of the process: faces handed to cairo may be released during exit.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return FT_Library{};
        return lib;
    }();
    return library;
}

runtime::Ref<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes, int32_t faceIndex) {
    FT_Library lib = freeTypeLibrary();
    if (!lib || bytes.empty()) return nullptr;
    FT_Face face = nullptr;
    // The vector's storage moves with it into the handle, so the face keeps reading valid memory.
    if (FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &face) != 0) return nullptr;
    return runtime::make<FontFace>(face, std::move(bytes));
}

FontFace::~FontFace() {
    if (__face) FT_Done_Face(__face);
}

}  // namespace native
