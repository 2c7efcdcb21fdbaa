#include "finch/graphics/frames/FinFrame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "finch/FinG.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/util/FinDestroyUtil.h"
#include "heron/display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/ImageLimit.h"

namespace finch::graphics::frames {

using heron::display::BitmapData;
using math::FinBasePoint;
using math::FinMatrix;
using math::FinRect;
using runtime::Ref;

namespace {

// A quarter turn applied after the matrix, clockwise on the screen (y down) for 90 and the other
// way for -90, moved back into place over a picture of `width` x `height` before the turn: a point
// the matrix maps to (x, y) then maps to (height - y, x) or to (y, width - x).
void turnQuarter(FinMatrix& m, int32_t angle, double width, double height) {
    if (angle == 90) {
        m.setTo(-m.b, m.a, -m.d, m.c, -m.ty, m.tx);
        m.translate(height, 0);
    } else if (angle == -90) {
        m.setTo(m.b, -m.a, m.d, -m.c, m.ty, -m.tx);
        m.translate(0, width);
    }
}

// The frame's source turned by `rotation` and mirrored, each mirror kept over the turned picture.
void turnAndMirror(FinMatrix& m, int32_t rotation, bool mirrorX, bool mirrorY, const FinBasePoint& sourceSize) {
    double w = std::trunc(sourceSize.x);
    double h = std::trunc(sourceSize.y);
    if (rotation != 0) std::swap(w, h);
    turnQuarter(m, rotation, sourceSize.x, sourceSize.y);
    if (mirrorX) {
        m.scale(-1, 1);
        m.translate(w, 0);
    }
    if (mirrorY) {
        m.scale(1, -1);
        m.translate(0, h);
    }
}

void loadMatrix6(FinMatrix& m, const FinFrame::Matrix6& v) { m.setTo(v[0], v[1], v[2], v[3], v[4], v[5]); }
FinFrame::Matrix6 storeMatrix6(const FinMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace

FinFrame::FinFrame(Ref<FinGraphic> parent, int32_t angle, bool flipX, bool flipY, double duration)
    : parent(std::move(parent)), angle(angle), flipX(flipX), flipY(flipY), duration(duration) {
    sourceSize = FinBasePoint::fromPool(0, 0);
    offset = FinBasePoint::fromPool(0, 0);
    blitMatrix = Matrix6{};
    if (FinG::renderTile) tileMatrix = Matrix6{};
}

FinRect* FinFrame::set_frame(Ref<FinRect> rect) {
    if (rect) {
        if (!uv) uv = FinRect::fromPool(0, 0, 0, 0);
        const double w = parent->width;
        const double h = parent->height;
        uv->x = rect->x / w;
        uv->y = rect->y / h;
        uv->width = (rect->x + rect->width) / w;
        uv->height = (rect->y + rect->height) / h;
    }
    frame = std::move(rect);
    return frame.get();
}

void FinFrame::cacheFrameMatrix() {
    FinMatrix& m = *_matrix;
    auto turnAndPlace = [&] {
        turnQuarter(m, angle, frame->width, frame->height);
        m.translate(offset->x, offset->y);
    };
    m.identity();
    m.translate(-frame->x, -frame->y);
    turnAndPlace();
    blitMatrix = storeMatrix6(m);
    if (FinG::renderTile) {
        m.identity();
        turnAndPlace();
        tileMatrix = storeMatrix6(m);
    }
}

FinMatrix& FinFrame::prepareMatrix(FinMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) {
    if (FinG::renderBlit) {
        mat.identity();
        return mat;
    }
    loadMatrix6(mat, *tileMatrix);
    const bool mirrorX = flipX_ != flipX;
    const bool mirrorY = flipY_ != flipY;
    if (rotation == 0 && !mirrorX && !mirrorY) return mat;
    turnAndMirror(mat, rotation, mirrorX, mirrorY, *sourceSize);
    return mat;
}

FinMatrix& FinFrame::prepareTransformedBlitMatrix(FinMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) {
    loadMatrix6(mat, *blitMatrix);
    turnAndMirror(mat, rotation, flipX_, flipY_, *sourceSize);
    return mat;
}

namespace {

Ref<BitmapData> prepareFrameTarget(Ref<BitmapData> bmd, const heron::geom::Point* point, double w, double h, bool mergeAlpha,
                              bool disposeIfNotEqual) {
    if (bmd && disposeIfNotEqual) bmd = util::FinDestroyUtil::disposeIfNotEqual(bmd, w, h);
    using runtime::native::image_limit::coordinate;
    if (!bmd) return runtime::make<BitmapData>(coordinate(w), coordinate(h), true, 0u);
    if (!mergeAlpha) {
        if (point) {
            FinFrame::_rect->setTo(point->x, point->y, w, h);
        } else {
            FinFrame::_rect->setTo(0, 0, w, h);
        }
        bmd->fillRect(FinFrame::_rect.get(), 0);
    }
    return bmd;
}

}  // namespace

void FinFrame::blitClipRect_() {
    const FinMatrix& m = *_matrix;
    const double x1 = frame->x;
    const double y1 = frame->y;
    const double x2 = frame->x + frame->width;
    const double y2 = frame->y + frame->height;
    const double px1 = m.a * x1 + m.c * y1 + m.tx;
    const double py1 = m.b * x1 + m.d * y1 + m.ty;
    const double px2 = m.a * x2 + m.c * y2 + m.tx;
    const double py2 = m.b * x2 + m.d * y2 + m.ty;
    _rect->setTo(std::min(px1, px2), std::min(py1, py2), std::abs(px2 - px1), std::abs(py2 - py1));
}

Ref<BitmapData> FinFrame::paint(Ref<BitmapData> bmd, const heron::geom::Point* point, bool mergeAlpha,
                                bool disposeIfNotEqual) {
    const double w = std::trunc(sourceSize->x);
    const double h = std::trunc(sourceSize->y);
    bmd = prepareFrameTarget(std::move(bmd), point, w, h, mergeAlpha, disposeIfNotEqual);
    if (type == EMPTY) return bmd;
    if (angle == 0) {
        _point->x = offset->x;
        _point->y = offset->y;
        if (point) _point->offset(point->x, point->y);
        _rect->setTo(frame->x, frame->y, frame->width, frame->height);
        bmd->copyPixels(parent->bitmap.get(), *_rect, *_point, nullptr, nullptr, mergeAlpha);
    } else {
        loadMatrix6(*_matrix, *blitMatrix);
        if (point) _matrix->translate(point->x, point->y);
        blitClipRect_();
        bmd->draw(parent->bitmap.get(), _matrix.get(), nullptr, std::nullopt, _rect.get());
    }
    return bmd;
}

Ref<BitmapData> FinFrame::paintRotatedAndFlipped(Ref<BitmapData> bmd, const heron::geom::Point* point, int32_t rotation,
                                                 bool flipX_, bool flipY_, bool mergeAlpha, bool disposeIfNotEqual) {
    if (type == EMPTY && rotation == 0) return paint(std::move(bmd), point, mergeAlpha, disposeIfNotEqual);
    const double w = std::trunc(rotation != 0 ? sourceSize->y : sourceSize->x);
    const double h = std::trunc(rotation != 0 ? sourceSize->x : sourceSize->y);
    bmd = prepareFrameTarget(std::move(bmd), point, w, h, mergeAlpha, disposeIfNotEqual);
    if (type == EMPTY) return bmd;
    prepareTransformedBlitMatrix(*_matrix, rotation, flipX_ != flipX, flipY_ != flipY);
    if (point) _matrix->translate(point->x, point->y);
    blitClipRect_();
    bmd->draw(parent->bitmap.get(), _matrix.get(), nullptr, std::nullopt, _rect.get());
    return bmd;
}

Ref<FinFrame> FinFrame::clipTo(FinRect& rect, Ref<FinFrame> clippedFrame) {
    // The clipped frame's last rectangle, when nothing else holds it, becomes its new one; a
    // sprite clipped again and again then takes nothing from the pool.
    Ref<FinRect> spent;
    if (!clippedFrame) {
        clippedFrame = runtime::make<FinFrame>(parent, angle);
    } else {
        clippedFrame->parent = parent;
        clippedFrame->angle = angle;
        spent = std::move(clippedFrame->frame);
        clippedFrame->set_frame(nullptr);
        if (spent && !spent->heldOnlyOnce()) spent = util::FinDestroyUtil::put(spent);
    }
    clippedFrame->sourceSize->copyFromPoint(*sourceSize);
    clippedFrame->name = name;
    if (type == EMPTY) {
        util::FinDestroyUtil::put(spent);
        clippedFrame->type = EMPTY;
        clippedFrame->offset->set(0, 0);
        return clippedFrame;
    }
    FinRect local(0, 0, angle != 0 ? frame->height : frame->width, angle != 0 ? frame->width : frame->height);
    rect.x -= offset->x;
    rect.y -= offset->y;
    Ref<FinRect> visible = local.intersection(rect, spent ? spent : FinRect::fromPool(0, 0, 0, 0));
    if (visible->width == 0 || visible->height == 0) {
        clippedFrame->type = EMPTY;
        visible->set(0, 0, 0, 0);
        clippedFrame->set_frame(visible);
        clippedFrame->offset->set(0, 0);
    } else {
        clippedFrame->type = REGULAR;
        clippedFrame->offset->set(visible->x + offset->x, visible->y + offset->y);
        double p1x = visible->x, p1y = visible->y;
        double p2x = visible->x + visible->width, p2y = visible->y + visible->height;
        FinMatrix& m = *_matrix;
        m.identity();
        // Back from the turned picture, frame->height x frame->width, to the frame's own.
        turnQuarter(m, -angle, frame->height, frame->width);
        if (angle != 0) {
            const double q1x = m.a * p1x + m.c * p1y + m.tx, q1y = m.b * p1x + m.d * p1y + m.ty;
            const double q2x = m.a * p2x + m.c * p2y + m.tx, q2y = m.b * p2x + m.d * p2y + m.ty;
            p1x = q1x;
            p1y = q1y;
            p2x = q2x;
            p2y = q2y;
        }
        visible->set(std::min(p1x, p2x), std::min(p1y, p2y), std::max(p1x, p2x) - std::min(p1x, p2x),
                     std::max(p1y, p2y) - std::min(p1y, p2y));
        visible->x += frame->x;
        visible->y += frame->y;
        clippedFrame->set_frame(visible);
        clippedFrame->cacheFrameMatrix();
    }
    rect.x += offset->x;
    rect.y += offset->y;
    return clippedFrame;
}

Ref<FinFrame> FinFrame::copyTo(Ref<FinFrame> clone) {
    if (!clone) {
        clone = runtime::make<FinFrame>(parent, angle);
    } else {
        clone->parent = parent;
        clone->angle = angle;
        util::FinDestroyUtil::put(clone->frame);
        clone->set_frame(nullptr);
    }
    clone->offset->copyFromPoint(*offset);
    clone->flipX = flipX;
    clone->flipY = flipY;
    clone->sourceSize->copyFromPoint(*sourceSize);
    clone->set_frame(FinRect::fromPool(frame->x, frame->y, frame->width, frame->height));
    clone->type = type;
    clone->name = name;
    clone->cacheFrameMatrix();
    return clone;
}

void FinFrame::destroy() {
    name.reset();
    parent = nullptr;
    sourceSize = util::FinDestroyUtil::put(sourceSize);
    offset = util::FinDestroyUtil::put(offset);
    util::FinDestroyUtil::put(frame);
    set_frame(nullptr);
    uv = util::FinDestroyUtil::put(uv);
    blitMatrix.reset();
    tileMatrix.reset();
}

}  // namespace finch::graphics::frames

RUNTIME_REGISTER_CLASS(finch::graphics::frames::FinFrame, "finch.graphics.frames.FinFrame", runtime::Object) {
    using finch::graphics::frames::FinFrame;
    c.field("angle", &FinFrame::angle).field("flipX", &FinFrame::flipX).field("flipY", &FinFrame::flipY);
    c.field("duration", &FinFrame::duration).field("type", &FinFrame::type);
    c.field("frame", &FinFrame::frame).field("uv", &FinFrame::uv).field("parent", &FinFrame::parent);
    c.field("sourceSize", &FinFrame::sourceSize).field("offset", &FinFrame::offset);
    c.method("cacheFrameMatrix", &FinFrame::cacheFrameMatrix).method("destroy", &FinFrame::destroy);
}
