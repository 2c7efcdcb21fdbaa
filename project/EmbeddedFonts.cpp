#include "EmbeddedFonts.h"

#include "ManifestResources.h"
#include "runtime/ClassInfo.h"
#include "wren/utils/Resource.h"

namespace {

constexpr const char* kMenuFontPath = "assets/fonts/Monkirta Pursuit NC.ttf";
constexpr const char* kMenuFontName = "Monkirta Pursuit NC";

}  // namespace

std::string __ASSET__finch_fonts_cellpix8_ttf::resourceName = "WREN_font___ASSET__finch_fonts_cellpix8_ttf";
std::string __ASSET__finch_fonts_debugsans_ttf::resourceName = "WREN_font___ASSET__finch_fonts_debugsans_ttf";

RUNTIME_REGISTER_CLASS(__ASSET__finch_fonts_cellpix8_ttf, "__ASSET__finch_fonts_cellpix8_ttf", wren::text::Font) {
    c.staticField("resourceName", &__ASSET__finch_fonts_cellpix8_ttf::resourceName);
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_fonts_cellpix8_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__finch_fonts_debugsans_ttf, "__ASSET__finch_fonts_debugsans_ttf", wren::text::Font) {
    c.staticField("resourceName", &__ASSET__finch_fonts_debugsans_ttf::resourceName);
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_fonts_debugsans_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__HERON__finch_fonts_cellpix8_ttf, "__ASSET__HERON__finch_fonts_cellpix8_ttf",
                       heron::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__HERON__finch_fonts_cellpix8_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__HERON__finch_fonts_debugsans_ttf, "__ASSET__HERON__finch_fonts_debugsans_ttf",
                       heron::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__HERON__finch_fonts_debugsans_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__assets_fonts_monkirta_pursuit_nc_ttf, "__ASSET__assets_fonts_monkirta_pursuit_nc_ttf",
                       wren::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__assets_fonts_monkirta_pursuit_nc_ttf>(); });
}

RUNTIME_REGISTER_CLASS(__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf,
                       "__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf", heron::text::Font) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf>(); });
}

// A stored font starts unnamed and without a face; the face's family name becomes its name.
__ASSET__finch_fonts_cellpix8_ttf::__ASSET__finch_fonts_cellpix8_ttf() : wren::text::Font(runtime::EmptyInit{}) {
    __construct(std::nullopt);
    __fromBytes(wren::utils::Resource::getBytes(resourceName));
}

__ASSET__finch_fonts_debugsans_ttf::__ASSET__finch_fonts_debugsans_ttf() : wren::text::Font(runtime::EmptyInit{}) {
    __construct(std::nullopt);
    __fromBytes(wren::utils::Resource::getBytes(resourceName));
}

// The display-layer companions take over the application-layer font's face and metrics, which
// marks them initialised; their own construction then loads nothing more.
__ASSET__HERON__finch_fonts_cellpix8_ttf::__ASSET__HERON__finch_fonts_cellpix8_ttf() {
    __fromWrenFont(runtime::make<__ASSET__finch_fonts_cellpix8_ttf>());
}

__ASSET__HERON__finch_fonts_debugsans_ttf::__ASSET__HERON__finch_fonts_debugsans_ttf() {
    __fromWrenFont(runtime::make<__ASSET__finch_fonts_debugsans_ttf>());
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
