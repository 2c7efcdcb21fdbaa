// The font classes of the assets start-up registers: the framework's two fonts, stored in the
// executable's resources, each as an application-layer class that loads the bytes and a display-
// layer companion that shares its face; and the game's menu font, read from its file under the
// asset root, in both layers.
#pragma once

#include <string>

#include "heron/text/Font.h"
#include "runtime/ClassDecl.h"
#include "wren/text/Font.h"

class __ASSET__finch_fonts_cellpix8_ttf : public wren::text::Font {
    RUNTIME_CLASS(__ASSET__finch_fonts_cellpix8_ttf);

    __ASSET__finch_fonts_cellpix8_ttf();

    static std::string resourceName;
};

class __ASSET__finch_fonts_debugsans_ttf : public wren::text::Font {
    RUNTIME_CLASS(__ASSET__finch_fonts_debugsans_ttf);

    __ASSET__finch_fonts_debugsans_ttf();

    static std::string resourceName;
};

class __ASSET__HERON__finch_fonts_cellpix8_ttf : public heron::text::Font {
    RUNTIME_CLASS(__ASSET__HERON__finch_fonts_cellpix8_ttf);

    __ASSET__HERON__finch_fonts_cellpix8_ttf();
};

class __ASSET__HERON__finch_fonts_debugsans_ttf : public heron::text::Font {
    RUNTIME_CLASS(__ASSET__HERON__finch_fonts_debugsans_ttf);

    __ASSET__HERON__finch_fonts_debugsans_ttf();
};

class __ASSET__assets_fonts_monkirta_pursuit_nc_ttf : public wren::text::Font {
    RUNTIME_CLASS(__ASSET__assets_fonts_monkirta_pursuit_nc_ttf);

    __ASSET__assets_fonts_monkirta_pursuit_nc_ttf();
};

class __ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf : public heron::text::Font {
    RUNTIME_CLASS(__ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf);

    __ASSET__HERON__assets_fonts_monkirta_pursuit_nc_ttf();
};
