#include "heron/display/Stage3D.h"

#include "heron/_Vector/FloatVector.h"
#include "heron/display/Stage.h"
#include "heron/display3D/Context3D.h"

namespace heron::display {

Stage3D::Stage3D(Stage* stage) : __stage(stage) {}

Stage3D::~Stage3D() = default;

void Stage3D::__resize(int32_t width, int32_t height) {
    if (width == __width && height == __height) return;
    const double w = width > 0 ? width : 1;
    const double h = height > 0 ? height : 1;
    // An orthographic projection of window pixels, y down, depth -1000 to 1000.
    _Vector::FloatVector raw(0, false,
                             {2.0 / w, 0, 0, 0, 0, -2.0 / h, 0, 0, 0, 0, -2.0 / 2000, 0, -1, 1, 0, 1});
    projection_->copyRawDataFrom(raw);
    __renderTransform->identity();
    __renderTransform->appendTranslation(x, y, 0);
    __renderTransform->append(*projection_);
    __width = width;
    __height = height;
}

void Stage3D::__lostContext() {
    if (context3D && !renderContext_) renderContext_ = context3D->__context;
    context3D = nullptr;
}

void Stage3D::__restoreContext() {
    if (!renderContext_ || !renderContext_->gl) return;
    context3D = runtime::make<display3D::Context3D>(__stage.get(), renderContext_, nullptr, this);
}

}  // namespace heron::display
