#include "heron/media/Video.h"

#include "heron/geom/Matrix.h"
#include "heron/geom/Point.h"
#include "heron/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

namespace heron::media {

using geom::Matrix;
using geom::Point;
using geom::Rectangle;

Video::Video(int32_t width, int32_t height) : __height(height), __width(width) {
    __drawableType = display::DrawableType::VIDEO;
}

void Video::__getBounds(Rectangle& rect, const Matrix& matrix) {
    runtime::Ref<Rectangle> bounds = Rectangle::__pool->get();
    bounds->setTo(0, 0, __width, __height);
    bounds->__transform(*bounds, matrix);
    rect.__expand(bounds->x, bounds->y, bounds->width, bounds->height);
    Rectangle::__pool->release(bounds);
}

bool Video::__hitTest(double x, double y, bool, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                      DisplayObject* hitObject) {
    if ((hitObject && !hitObject->get_visible()) || __isMask) return false;
    if (get_mask() && !get_mask()->__hitTestMask(x, y)) return false;
    const Matrix& m = __getRenderTransform();
    const double det = m.a * m.d - m.b * m.c;
    double lx = -m.tx;
    double ly = -m.ty;
    if (det != 0) {
        lx = (m.d * (x - m.tx) + m.c * (m.ty - y)) / det;
        ly = (m.a * (y - m.ty) + m.b * (m.tx - x)) / det;
    }
    if (!containsLocal(lx, ly)) return false;
    if (stack && !interactiveOnly) stack->push_back(hitObject);
    return true;
}

bool Video::__hitTestMask(double x, double y) {
    runtime::Ref<Point> point = Point::__pool->get();
    point->setTo(x, y);
    __globalToLocal(*point, *point);
    const bool hit = containsLocal(point->x, point->y);
    Point::__pool->release(point);
    return hit;
}

double Video::get_width() { return __width * get_scaleX(); }
double Video::get_height() { return __height * get_scaleY(); }

double Video::set_width(double value) {
    if (get_scaleX() != 1 || value != __width) {
        __setTransformDirty();
        __dirty = true;
    }
    if (get_scaleX() != 1) set_scaleX(1);
    __width = value;
    return value;
}

double Video::set_height(double value) {
    if (get_scaleY() != 1 || value != __height) {
        __setTransformDirty();
        __dirty = true;
    }
    if (get_scaleY() != 1) set_scaleY(1);
    __height = value;
    return value;
}

}  // namespace heron::media

RUNTIME_REGISTER_CLASS(heron::media::Video, "heron.media.Video", heron::display::DisplayObject) {
    using heron::media::Video;
    c.field("deblocking", &Video::deblocking)
        .field("smoothing", &Video::smoothing)
        .field("__dirty", &Video::__dirty)
        .field("__height", &Video::__height)
        .field("__textureTime", &Video::__textureTime)
        .field("__width", &Video::__width);
    c.property("width", &Video::get_width, &Video::set_width).property("height", &Video::get_height, &Video::set_height);
    c.method("get_width", &Video::get_width)
        .method("set_width", &Video::set_width)
        .method("get_height", &Video::get_height)
        .method("set_height", &Video::set_height)
        .method("__hitTestMask", &Video::__hitTestMask);
    c.inherits({"__getBounds", "__hitTest", "__enterFrame"});
    c.constructor([](runtime::Args a) {
        return runtime::make<Video>(runtime::argOr<int32_t>(a, 0, 320), runtime::argOr<int32_t>(a, 1, 240));
    });
}
