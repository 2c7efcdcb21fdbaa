#include "native/common/FontHandle.h"

#include <string>

#include "runtime/NativeEntry.h"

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
    if (!lib) return runtime::native::failed("FreeType could not start");
    if (bytes.empty()) return runtime::native::failed("no font data");
    FT_Face face = nullptr;
    // The vector's storage moves with it into the handle, so the face keeps reading valid memory.
    if (const FT_Error code = FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &face)) {
        const char* text = FT_Error_String(code);
        return runtime::native::failed(std::string("FreeType could not open the font: ") +
                                       (text ? text : "error " + std::to_string(code)));
    }
    return runtime::make<FontFace>(face, std::move(bytes));
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

}  // namespace native
