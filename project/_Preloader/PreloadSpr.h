// The two pictures of the preloader screen, stored in the executable's resources: constructing
// either gives bitmap data of the decoded picture (292 x 687), whatever size was asked for. Front
// (A) and back (B) are the same scene, dark and lit.
#pragma once

#include <cstdint>
#include <string>

#include "heron/display/BitmapData.h"
#include "runtime/ClassDecl.h"

namespace _Preloader {

class PreloadSprA : public heron::display::BitmapData {
    RUNTIME_CLASS(PreloadSprA);

    PreloadSprA(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};

class PreloadSprB : public heron::display::BitmapData {
    RUNTIME_CLASS(PreloadSprB);

    PreloadSprB(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    static std::string resourceName;
};

}  // namespace _Preloader
