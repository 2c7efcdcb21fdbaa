#include "EmbeddedFonts.h"

#include "ManifestResources.h"
#include "runtime/ClassInfo.h"

namespace {

constexpr const char* kMenuFontPath = "assets/fonts/Monkirta Pursuit NC.ttf";
constexpr const char* kMenuFontName = "Monkirta Pursuit NC";

}  // namespace

RUNTIME_REGISTER_CLASS(__ASSET__assets_fonts_monkirta_pursuit_nc_ttf, "__ASSET__assets_fonts_monkirta_pursuit_nc_ttf",
                       wren::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__assets_fonts_monkirta_pursuit_nc_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf,
                       "__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf", heron::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf>(); });
}

// The file font keeps its preset name whatever family the file reports, so it is registered
// under that name even when the file is missing.
__ASSET__assets_fonts_monkirta_pursuit_nc_ttf::__ASSET__assets_fonts_monkirta_pursuit_nc_ttf()
    : wren::text::Font(runtime::EmptyInit{}) {
    __fontPath = ManifestResources::rootPath.value_or("") + kMenuFontPath;
    name = kMenuFontName;
    __construct(std::nullopt);
}

__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf::__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf() {
    // The display-layer base has run with neither path nor name and loaded nothing.
    __fontPath = ManifestResources::rootPath.value_or("") + kMenuFontPath;
    name = kMenuFontName;
    __construct(std::nullopt);
}
