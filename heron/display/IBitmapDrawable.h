// What renderers and bitmap data's `draw` accept: display objects and bitmap data. The renderers
// switch on `__drawableType`; both kinds measure themselves and bring their state up to date
// through the two operations here.
#pragma once

#include <cstdint>

namespace heron::geom {
class Matrix;
class Rectangle;
}  // namespace heron::geom

namespace heron::display {

// The `__drawableType` codes.
namespace DrawableType {
inline constexpr int32_t BITMAP_DATA = 0;
inline constexpr int32_t DISPLAY_OBJECT = 1;  // drawn by nobody
inline constexpr int32_t BITMAP = 2;
inline constexpr int32_t SHAPE = 3;
inline constexpr int32_t SPRITE = 4;  // sprites, movie clips and loaders
inline constexpr int32_t STAGE = 5;
inline constexpr int32_t SIMPLE_BUTTON = 6;
inline constexpr int32_t TEXT_FIELD = 7;
inline constexpr int32_t VIDEO = 8;
inline constexpr int32_t TILEMAP = 9;
}  // namespace DrawableType

// The blend-mode code of normal drawing.
inline constexpr int32_t BLEND_MODE_NORMAL = 10;

class IBitmapDrawable {
public:
    virtual ~IBitmapDrawable() = default;
    // Grows rect by the drawable's bounds under matrix.
    virtual void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) = 0;
    virtual void __update(bool transformOnly, bool updateChildren) = 0;

    int32_t __drawableType = DrawableType::DISPLAY_OBJECT;
};

// The drawable as the class its kind tag names, or null when it is not one: the tag is a field a
// write by name may change, so the renderers' switch on it never decides a cast alone, and a
// drawable whose tag names another class draws nothing.
template <class T>
[[nodiscard]] T* drawableAs(IBitmapDrawable* drawable) noexcept {
    return dynamic_cast<T*>(drawable);
}
template <class T>
[[nodiscard]] const T* drawableAs(const IBitmapDrawable* drawable) noexcept {
    return dynamic_cast<const T*>(drawable);
}

}  // namespace heron::display
