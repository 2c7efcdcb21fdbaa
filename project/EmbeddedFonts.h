// The font classes of the assets start-up registers: the framework's two fonts, built from the
// executable's resources by generated classes, and the game's menu font, read from its file under
// the asset root, in both layers.
#pragma once

#include <string>

#include "EmbeddedClasses.h"
#include "heron/text/Font.h"
#include "runtime/ClassDecl.h"
#include "wren/text/Font.h"

class __ASSET__assets_fonts_monkirta_pursuit_nc_ttf : public wren::text::Font {
    RUNTIME_CLASS(__ASSET__assets_fonts_monkirta_pursuit_nc_ttf);

    __ASSET__assets_fonts_monkirta_pursuit_nc_ttf();
};

class __ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf : public heron::text::Font {
    RUNTIME_CLASS(__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf);

    __ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf();
};
