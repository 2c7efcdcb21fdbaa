#include "heron/display/_internal/DrawCommandReader.h"

namespace heron::display::_internal {

namespace {

template <class V>
[[nodiscard]] bool readerInRange(const V& array, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < array.size();
}

const runtime::Value& readerNullValue() {
    static const runtime::Value null;
    return null;
}

}  // namespace

DrawCommandReader::DrawCommandReader(const DrawCommandBuffer* buffer) : buffer(buffer) {}

void DrawCommandReader::enterCommand(DrawCommandType type) {
    using T = DrawCommandType;
    switch (prev) {
        case T::BEGIN_BITMAP_FILL:
        case T::LINE_BITMAP_STYLE:
            bPos += 2;
            oPos += 2;
            break;
        case T::BEGIN_FILL:
            iPos += 1;
            fPos += 1;
            break;
        case T::BEGIN_GRADIENT_FILL:
        case T::LINE_GRADIENT_STYLE:
            fPos += 1;
            ffPos += 1;
            iiPos += 2;
            oPos += 4;
            break;
        case T::BEGIN_SHADER_FILL:
        case T::OVERRIDE_BLEND_MODE:
        case T::OVERRIDE_MATRIX:
            oPos += 1;
            break;
        case T::CUBIC_CURVE_TO:
            fPos += 6;
            break;
        case T::CURVE_TO:
        case T::DRAW_ELLIPSE:
        case T::DRAW_RECT:
            fPos += 4;
            break;
        case T::DRAW_CIRCLE:
            fPos += 3;
            break;
        case T::DRAW_QUADS:
            oPos += 3;
            break;
        case T::DRAW_ROUND_RECT:
            fPos += 5;
            oPos += 1;
            break;
        case T::DRAW_TRIANGLES:
            oPos += 4;
            break;
        case T::LINE_STYLE:
            bPos += 1;
            iPos += 1;
            fPos += 2;
            oPos += 4;
            break;
        case T::LINE_TO:
        case T::MOVE_TO:
            fPos += 2;
            break;
        default:
            break;
    }
    prev = type;
}

void DrawCommandReader::destroy() {
    buffer = nullptr;
    reset();
}

void DrawCommandReader::reset() { bPos = iiPos = iPos = ffPos = fPos = oPos = tsPos = 0; }

bool DrawCommandReader::readBool(int32_t k) const {
    if (!buffer) return false;
    const auto& a = buffer->b();
    return readerInRange(a, bPos + k) && a[static_cast<size_t>(bPos + k)];
}

int32_t DrawCommandReader::readInt(int32_t k) const {
    if (!buffer) return 0;
    const auto& a = buffer->i();
    return readerInRange(a, iPos + k) ? a[static_cast<size_t>(iPos + k)] : 0;
}

double DrawCommandReader::readFloat(int32_t k) const {
    if (!buffer) return 0;
    const auto& a = buffer->f();
    return readerInRange(a, fPos + k) ? a[static_cast<size_t>(fPos + k)] : 0.0;
}

DrawCommandBuffer::FloatList DrawCommandReader::readFloatList(int32_t k) const {
    if (!buffer) return nullptr;
    const auto& a = buffer->ff();
    return readerInRange(a, ffPos + k) ? a[static_cast<size_t>(ffPos + k)] : nullptr;
}

DrawCommandBuffer::IntList DrawCommandReader::readIntList(int32_t k) const {
    if (!buffer) return nullptr;
    const auto& a = buffer->ii();
    return readerInRange(a, iiPos + k) ? a[static_cast<size_t>(iiPos + k)] : nullptr;
}

const runtime::Value& DrawCommandReader::readObject(int32_t k) const {
    if (!buffer) return readerNullValue();
    const auto& a = buffer->o();
    return readerInRange(a, oPos + k) ? a[static_cast<size_t>(oPos + k)] : readerNullValue();
}

}  // namespace heron::display::_internal
