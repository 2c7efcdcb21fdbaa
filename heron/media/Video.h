// A display object the size of a video. Nothing plays video here: a video is a rectangle of its
// unscaled size that reports bounds, answers hit tests and scales when its width or height is
// set; the renderers draw nothing for it.
#pragma once

#include <cstdint>
#include <vector>

#include "heron/display/DisplayObject.h"
#include "runtime/ClassDecl.h"

namespace heron::media {

class Video : public display::DisplayObject {
    RUNTIME_CLASS(Video);

    explicit Video(int32_t width = 320, int32_t height = 240);

    void __getBounds(geom::Rectangle& rect, const geom::Matrix& matrix) override;
    // Local 0 edges miss, the far edges hit.
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    [[nodiscard]] double get_height() override;
    double set_height(double value) override;
    [[nodiscard]] double get_width() override;
    double set_width(double value) override;

    int32_t deblocking = 0;
    bool smoothing = false;
    bool __dirty = false;
    double __height = 240;
    double __textureTime = -1;
    double __width = 320;

private:
    [[nodiscard]] bool containsLocal(double x, double y) const { return x > 0 && y > 0 && x <= __width && y <= __height; }
};

}  // namespace heron::media
