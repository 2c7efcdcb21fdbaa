// Vector shapes drawn into a sprite's pixels: a shape is described on one off-screen canvas that
// every call shares, then rendered once into the sprite's bitmap.
//
// Styles are anonymous objects. A line style has `color` (0xAARRGGBB, opaque black when
// missing), `thickness` (1), `pixelHinting` (false), `miterLimit` (3), `jointStyle`, `capsStyle`
// and `scaleMode`; a draw style has `matrix`, `colorTransform`, `blendMode`, `clipRect` and
// `smoothing` (false). The defaults taken are written back into the caller's object.
#pragma once

#include <cstdint>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace heron::display {
class Graphics;
class Sprite;
}  // namespace heron::display
namespace runtime {
class DynamicObject;
}

namespace finch {
class FinSprite;
}

namespace finch::util {

class FinSpriteUtil : public runtime::Object {
    RUNTIME_CLASS(FinSpriteUtil);
    FinSpriteUtil() = delete;

    // x or y of exactly -1 is the frame's centre on that axis; a radius below 1 is half the
    // smaller frame side. A fill colour of 0 draws the outline only.
    static FinSprite* drawCircle(FinSprite& sprite, double x = -1, double y = -1, double radius = -1,
                                 uint32_t fillColor = 0xFFFFFFFF, runtime::DynamicObject* lineStyle = nullptr,
                                 runtime::DynamicObject* drawStyle = nullptr);
    // The canvas onto the sprite's pixels, blended by the style's blend mode; marks the sprite
    // dirty so that it rebuilds its frame.
    static FinSprite* updateSpriteGraphic(FinSprite& sprite, runtime::DynamicObject* drawStyle = nullptr);

    // Made on first use.
    static runtime::Ref<heron::display::Sprite> heronGfxSprite;
    static heron::display::Graphics* heronGfx;
};

}  // namespace finch::util
