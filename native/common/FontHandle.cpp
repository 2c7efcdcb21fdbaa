#include "native/common/FontHandle.h"

#include <fstream>
#include <iterator>

namespace native {

// Never destroyed: faces held by the program's statics may be released after static destruction began.
std::mutex& freeTypeMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

FT_Library freeTypeLibrary() {
    // Never released: faces may be destroyed during static destruction of the program's caches.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
        return lib;
    }();
    return library;
}

runtime::Ref<FontFace> FontFace::fromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::lock_guard lock(freeTypeMutex());
    FT_Library library = freeTypeLibrary();
    if (!library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) return nullptr;
    // The vector's heap block does not move when the vector itself is moved into the face object.
    return runtime::Ref<FontFace>::adopt(new FontFace(face, std::move(bytes)));
}

runtime::Ref<FontFace> FontFace::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return fromBytes(std::move(bytes));
}

FontFace::~FontFace() {
    std::lock_guard lock(freeTypeMutex());
    FT_Done_Face(__face);
}

}  // namespace native
