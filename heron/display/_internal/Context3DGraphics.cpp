#include "heron/display/_internal/Context3DGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "heron/_Vector/FloatVector.h"
#include "heron/_Vector/IntVector.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/_internal/Context3DBuffer.h"
#include "heron/display/_internal/DrawCommandReader.h"
#include "heron/display/_internal/ShaderBuffer.h"
#include "heron/display3D/Context3D.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "runtime/ImageLimit.h"

namespace heron::display::_internal {

using _Vector::FloatVector;
using _Vector::IntVector;
using display3D::Context3D;
using display3D::VertexBuffer3D;
using geom::Matrix;
using Type = DrawCommandType;
using wren::utils::ArrayBufferView;

namespace {

// Reads outside a vector give 0, and a null vector reads as an empty one.
template <class V>
[[nodiscard]] auto gfxAt(const V* v, int64_t index) -> decltype(v->get(0)) {
    return v && index >= 0 && index < v->get_length() ? v->get(static_cast<int32_t>(index)) : 0;
}

template <class V>
[[nodiscard]] int32_t gfxLength(const V* v) {
    return v ? v->get_length() : 0;
}

// How many values each quad's transform carries, from the transforms' length.
[[nodiscard]] int32_t gfxTransformKind(const FloatVector* transforms, int32_t count) {
    const int64_t length = gfxLength(transforms);
    if (length >= 6LL * count) return 6;
    if (length >= 4LL * count) return 4;
    if (length >= 2LL * count) return 2;
    return 0;
}

// The triangle layout of one command: expanded records, perspective ones when the UVT data holds a
// t for every vertex.
struct GfxTriangles {
    FloatVector* vertices = nullptr;
    IntVector* indices = nullptr;
    FloatVector* uvtData = nullptr;
    int32_t count = 0;
    bool uvt = false;
    int32_t floatsPerVertex = 4;
};

[[nodiscard]] GfxTriangles gfxReadTriangles(const DrawCommandReader& reader) {
    GfxTriangles t;
    t.vertices = reader.readObjectAs<FloatVector>(0);
    t.indices = reader.readObjectAs<IntVector>(1);
    t.uvtData = reader.readObjectAs<FloatVector>(2);
    const int32_t n = gfxLength(t.vertices) / 2;
    t.count = t.indices ? gfxLength(t.indices) : n;
    t.uvt = t.uvtData && gfxLength(t.uvtData) >= 3LL * n;
    t.floatsPerVertex = t.uvt ? 6 : 4;
    return t;
}

[[nodiscard]] BitmapData* gfxShaderBufferBitmap(const ShaderBuffer* shaderBuffer) {
    if (!shaderBuffer || !shaderBuffer->shader || !shaderBuffer->shader->__bitmap) return nullptr;
    return shaderBuffer->shader->__bitmap->input.get();
}

}  // namespace

const runtime::Ref<BitmapData>& Context3DGraphics::blankBitmapData() {
    static const runtime::Ref<BitmapData> bitmap = runtime::make<BitmapData>(1, 1, false, 0u);
    return bitmap;
}

geom::ColorTransform& Context3DGraphics::tempColorTransform() {
    static const runtime::Ref<geom::ColorTransform> colorTransform = runtime::make<geom::ColorTransform>();
    return *colorTransform;
}

bool Context3DGraphics::isCompatible(Graphics& graphics) {
    if (graphics.__owner && graphics.__owner->__worldScale9Grid) return false;
    DrawCommandReader reader(graphics.__commands.get());
    bool colorFill = false;
    bool bitmapFill = false;
    bool shaderFill = false;
    const auto& types = graphics.__commands->types();
    for (size_t j = 0; j < types.size(); ++j) {
        const Type type = types[j];
        switch (type) {
            case Type::BEGIN_BITMAP_FILL:
                bitmapFill = true;
                colorFill = shaderFill = false;
                break;
            case Type::BEGIN_FILL:
                colorFill = true;
                bitmapFill = shaderFill = false;
                break;
            case Type::BEGIN_SHADER_FILL:
                shaderFill = true;
                colorFill = bitmapFill = false;
                break;
            case Type::DRAW_QUADS:
            case Type::DRAW_TRIANGLES:
                if (!bitmapFill && !shaderFill) return false;
                break;
            case Type::DRAW_RECT:
                if (!colorFill) return false;
                break;
            case Type::END_FILL:
                colorFill = bitmapFill = shaderFill = false;
                break;
            case Type::MOVE_TO:
            case Type::OVERRIDE_BLEND_MODE:
                break;
            default:
                return false;
        }
        reader.enterCommand(type);
    }
    return true;
}

void Context3DGraphics::resizeVertexBuffer(Graphics& graphics, bool uvt, int32_t size) {
    auto& field = uvt ? graphics.__vertexBufferDataUVT : graphics.__vertexBufferData;
    ArrayBufferView* current = field.get();
    if (!current) {
        field = ArrayBufferView::_new(size, ArrayBufferView::Float32);
    } else if (size > current->length) {
        auto grown = ArrayBufferView::_new(size, ArrayBufferView::Float32);
        std::memcpy(grown->bytes(), current->bytes(), static_cast<size_t>(current->byteLength));
        field = grown;
    }
}

void Context3DGraphics::buildBuffer(Graphics& graphics, OpenGLRenderer& renderer) {
    DrawCommandReader reader(graphics.__commands.get());
    Context3D* context = renderer.__context3D.get();
    runtime::Ref<Matrix> matrix = Matrix::__pool->get();
    int32_t quadPosition = 0;
    int32_t plainPosition = 0;
    int32_t uvtPosition = 0;
    BitmapData* bitmap = nullptr;

    const auto& types = graphics.__commands->types();
    for (size_t j = 0; j < types.size(); ++j) {
        const Type type = types[j];
        reader.enterCommand(type);
        switch (type) {
            case Type::BEGIN_BITMAP_FILL:
                bitmap = reader.readObjectAs<BitmapData>(0);
                break;
            case Type::BEGIN_FILL:
                bitmap = nullptr;
                break;
            case Type::BEGIN_SHADER_FILL: {
                bitmap = nullptr;
                if (auto* shaderBuffer = reader.readObjectAs<ShaderBuffer>(0)) {
                    for (int32_t i = 0; i < shaderBuffer->inputCount; ++i) {
                        const auto& ref = shaderBuffer->inputRefs[static_cast<size_t>(i)];
                        if (ref && ref->name == "bitmap") {
                            bitmap = shaderBuffer->inputs[static_cast<size_t>(i)].get();
                            break;
                        }
                    }
                }
                break;
            }
            case Type::DRAW_QUADS: {
                if (!bitmap) break;
                auto* rects = reader.readObjectAs<FloatVector>(0);
                auto* indices = reader.readObjectAs<IntVector>(1);
                auto* transforms = reader.readObjectAs<FloatVector>(2);
                const int32_t count = indices ? gfxLength(indices) : gfxLength(rects) / 4;
                if (count == 0) break;
                const int32_t kind = gfxTransformKind(transforms, count);
                Context3DBuffer* store = graphics.__quadBuffer.get();
                if (!store) {
                    graphics.__quadBuffer = runtime::make<Context3DBuffer>(context, Context3DElementType::QUADS, count, 4);
                    store = graphics.__quadBuffer.get();
                } else {
                    store->resize(quadPosition + count, 4);
                }
                const double W = bitmap->width;
                const double H = bitmap->height;
                float* out = store->floats();
                Matrix& m = *matrix;
                for (int32_t i = 0; i < count; ++i) {
                    float* q = out + 16LL * (quadPosition + i);
                    const int64_t r = 4LL * (indices ? gfxAt(indices, i) : i);
                    const double x = gfxAt(rects, r);
                    const double y = gfxAt(rects, r + 1);
                    const double w = gfxAt(rects, r + 2);
                    const double h = gfxAt(rects, r + 3);
                    if (r < 0 || w <= 0 || h <= 0) {
                        // A skipped quad keeps its slot; zero area draws nothing, whatever an
                        // earlier build left there.
                        std::fill(q, q + 16, 0.0f);
                        continue;
                    }
                    const int64_t t = static_cast<int64_t>(kind) * i;
                    switch (kind) {
                        case 6:
                            m.setTo(gfxAt(transforms, t), gfxAt(transforms, t + 1), gfxAt(transforms, t + 2),
                                    gfxAt(transforms, t + 3), gfxAt(transforms, t + 4), gfxAt(transforms, t + 5));
                            break;
                        case 4:
                            m.setTo(gfxAt(transforms, t), gfxAt(transforms, t + 1), gfxAt(transforms, t + 2),
                                    gfxAt(transforms, t + 3), x, y);
                            break;
                        case 2:
                            // Translation only: no earlier quad's rotation or scale carries over.
                            m.setTo(1, 0, 0, 1, gfxAt(transforms, t), gfxAt(transforms, t + 1));
                            break;
                        default:
                            m.setTo(1, 0, 0, 1, x, y);
                            break;
                    }
                    const double u0 = x / W;
                    const double v0 = y / H;
                    const double u1 = (x + w) / W;
                    const double v1 = (y + h) / H;
                    const auto corner = [&m](float* at, double px, double py, double u, double v) {
                        at[0] = static_cast<float>(m.a * px + m.c * py + m.tx);
                        at[1] = static_cast<float>(m.b * px + m.d * py + m.ty);
                        at[2] = static_cast<float>(u);
                        at[3] = static_cast<float>(v);
                    };
                    corner(q, 0, 0, u0, v0);
                    corner(q + 4, w, 0, u1, v0);
                    corner(q + 8, 0, h, u0, v1);
                    corner(q + 12, w, h, u1, v1);
                }
                quadPosition += count;
                break;
            }
            case Type::DRAW_TRIANGLES: {
                const GfxTriangles t = gfxReadTriangles(reader);
                int32_t& position = t.uvt ? uvtPosition : plainPosition;
                const int32_t start = position;
                resizeVertexBuffer(graphics, t.uvt, start + t.count * t.floatsPerVertex);
                ArrayBufferView* data = (t.uvt ? graphics.__vertexBufferDataUVT : graphics.__vertexBufferData).get();
                float* out = reinterpret_cast<float*>(data->bytes());
                const int32_t stride = t.uvt ? 3 : 2;
                for (int32_t j2 = 0; j2 < t.count; ++j2) {
                    const int64_t k = t.indices ? gfxAt(t.indices, j2) : j2;
                    float* p = out + start + static_cast<int64_t>(j2) * t.floatsPerVertex;
                    const double vx = gfxAt(t.vertices, 2 * k);
                    const double vy = gfxAt(t.vertices, 2 * k + 1);
                    const double u = gfxAt(t.uvtData, stride * k);
                    const double v = gfxAt(t.uvtData, stride * k + 1);
                    if (t.uvt) {
                        const double w = gfxAt(t.uvtData, 3 * k + 2);
                        p[0] = static_cast<float>(vx / w);
                        p[1] = static_cast<float>(vy / w);
                        p[2] = 0;
                        p[3] = static_cast<float>(1 / w);
                        p[4] = static_cast<float>(u);
                        p[5] = static_cast<float>(v);
                    } else {
                        p[0] = static_cast<float>(vx);
                        p[1] = static_cast<float>(vy);
                        p[2] = static_cast<float>(u);
                        p[3] = static_cast<float>(v);
                    }
                }
                position += t.count * t.floatsPerVertex;
                break;
            }
            case Type::END_FILL:
                bitmap = nullptr;
                break;
            default:
                break;
        }
    }

    if (quadPosition > 0) graphics.__quadBuffer->flushVertexBufferData();
    const auto upload = [context](runtime::Ref<VertexBuffer3D>& buffer, int32_t& recorded, int32_t written,
                                  int32_t floatsPerVertex, const runtime::Ref<ArrayBufferView>& data) {
        if (written <= 0) return;
        if (!buffer || written > recorded) {
            buffer = context->createVertexBuffer(written, floatsPerVertex, 0);
            recorded = written;
        }
        buffer->uploadFromTypedArray(data);
    };
    upload(graphics.__vertexBuffer, graphics.__vertexBufferCount, plainPosition, 4, graphics.__vertexBufferData);
    upload(graphics.__vertexBufferUVT, graphics.__vertexBufferCountUVT, uvtPosition, 6, graphics.__vertexBufferDataUVT);
    Matrix::__pool->release(matrix);
}

void Context3DGraphics::renderMask(Graphics& graphics, OpenGLRenderer& renderer) {
    maskRender = true;
    render(graphics, renderer);
    maskRender = false;
}

void Context3DGraphics::render(Graphics& graphics, OpenGLRenderer& renderer) {
    if (!graphics.__visible || graphics.__commands->get_length() == 0 || !graphics.__owner) return;
    DisplayObject& owner = *graphics.__owner;

    if ((graphics.__bitmap && !graphics.__dirty) || !isCompatible(graphics)) {
        auto& software = *renderer.__softwareRenderer;
        software.__pixelRatio = renderer.__pixelRatio;
        runtime::Ref<Matrix> kept = software.__worldTransform;
        // Text is laid out in its own pixels; everything else in the stage's.
        software.__worldTransform =
            owner.__drawableType == DrawableType::TEXT_FIELD ? Matrix::__identity : renderer.__worldTransform;
        software.updateGraphicsBitmap_(graphics);
        software.__worldTransform = kept;
        return;
    }

    graphics.__bitmap = nullptr;
    graphics.__update(renderer.__worldTransform.get(), renderer.__pixelRatio,
                      renderer.rasterPixels_());

    if (graphics.__bounds && graphics.__width >= 1 && graphics.__height >= 1) {
        if (graphics.__hardwareDirty || (!graphics.__quadBuffer && !graphics.__vertexBuffer && !graphics.__vertexBufferUVT))
            buildBuffer(graphics, renderer);

        Context3D& context = *renderer.__context3D;
        DrawCommandReader reader(graphics.__commands.get());
        runtime::Ref<Matrix> matrix = Matrix::__pool->get();
        ShaderBuffer* shaderBuffer = nullptr;
        BitmapData* bitmap = nullptr;
        bool repeat = false;
        bool smooth = false;
        uint32_t fill = 0;  // the colour of a solid fill, read only while hasFill
        bool hasFill = false;
        int32_t quadPosition = 0;
        int32_t shaderBufferOffset = 0;
        int32_t plainPosition = 0;
        int32_t uvtPosition = 0;

        // Shader, matrix, bitmap, alpha and colour transform of one quads or triangles draw.
        const auto setUp = [&](bool wholeAlpha) -> Shader* {
            const auto& view = renderer.__getMatrix(*owner.__renderTransform, 1);
            if (shaderBuffer && !maskRender) {
                Shader* shader = renderer.__initShaderBuffer(*shaderBuffer);
                renderer.__setShaderBuffer(shaderBuffer);
                renderer.applyMatrix(view);
                renderer.applyBitmapData(bitmap, false, repeat);
                renderer.applyAlpha(wholeAlpha ? owner.__worldAlpha : 1);
                renderer.applyColorTransform(wholeAlpha ? owner.__worldColorTransform.get() : nullptr);
                return shader;
            }
            Shader* shader = maskRender ? renderer.__maskShader.get() : renderer.__initGraphicsShader(nullptr);
            renderer.setShader(shader);
            renderer.applyMatrix(view);
            renderer.applyBitmapData(bitmap, smooth, repeat);
            renderer.applyAlpha(owner.__worldAlpha);
            renderer.applyColorTransform(owner.__worldColorTransform.get());
            renderer.updateShader();
            return shader;
        };

        const auto& types = graphics.__commands->types();
        for (size_t j = 0; j < types.size(); ++j) {
            const Type type = types[j];
            reader.enterCommand(type);
            switch (type) {
                case Type::BEGIN_BITMAP_FILL:
                    bitmap = reader.readObjectAs<BitmapData>(0);
                    repeat = reader.readBool(0);
                    smooth = reader.readBool(1);
                    shaderBuffer = nullptr;
                    hasFill = false;
                    break;
                case Type::BEGIN_FILL: {
                    const auto color = static_cast<uint32_t>(reader.readInt(0));
                    const auto alpha = static_cast<uint32_t>(runtime::toInt32(reader.readFloat(0) * 255));
                    fill = (color & 0xFFFFFFu) | (alpha << 24);
                    hasFill = true;
                    shaderBuffer = nullptr;
                    bitmap = nullptr;
                    break;
                }
                case Type::BEGIN_SHADER_FILL:
                    shaderBuffer = reader.readObjectAs<ShaderBuffer>(0);
                    shaderBufferOffset = 0;
                    bitmap = gfxShaderBufferBitmap(shaderBuffer);
                    hasFill = false;
                    break;
                case Type::DRAW_QUADS: {
                    if (!bitmap) break;
                    auto* rects = reader.readObjectAs<FloatVector>(0);
                    auto* indices = reader.readObjectAs<IntVector>(1);
                    const int32_t count = indices ? gfxLength(indices) : gfxLength(rects) / 4;
                    const bool shaderFillDraw = shaderBuffer && !maskRender;
                    Shader* shader = setUp(true);
                    Context3DBuffer* store = graphics.__quadBuffer.get();
                    VertexBuffer3D* vertexBuffer = store ? store->vertexBuffer.get() : nullptr;
                    const int32_t end = quadPosition + count;
                    while (quadPosition < end) {
                        const int32_t n = std::min(end - quadPosition, context.__quadIndexBufferElements);
                        if (n <= 0) break;
                        if (shaderFillDraw) renderer.__updateShaderBuffer(shaderBufferOffset);
                        if (shader->__position)
                            context.setVertexBufferAt(shader->__position->index, vertexBuffer, 16 * quadPosition, 2);
                        if (shader->__textureCoord)
                            context.setVertexBufferAt(shader->__textureCoord->index, vertexBuffer,
                                                      16 * quadPosition + 2, 2);
                        const bool opaque = shaderFillDraw && shader->drawsOpaque_;
                        if (opaque) renderer.setOpaqueDraw_(true);
                        context.drawTriangles(*context.__quadIndexBuffer, 0, 2 * n);
                        if (opaque) renderer.setOpaqueDraw_(false);
                        quadPosition += n;
                        shaderBufferOffset += 4 * n;
                    }
                    renderer.__clearShader();
                    break;
                }
                case Type::DRAW_RECT: {
                    if (!hasFill) break;
                    const double x = reader.readFloat(0);
                    const double y = reader.readFloat(1);
                    const double width = reader.readFloat(2);
                    const double height = reader.readFloat(3);
                    const uint32_t c = fill;
                    if (!maskRender && renderer.fillRectByClear_(c & 0xFFFFFFu, static_cast<double>(c >> 24) / 255 * owner.__worldAlpha,
                                                                 *owner.__worldColorTransform, *owner.__renderTransform, x, y,
                                                                 width, height)) {
                        shaderBufferOffset += 4;
                        break;
                    }
                    auto& tint = tempColorTransform();
                    tint.__identity();
                    tint.redOffset = (c >> 16) & 0xFF;
                    tint.greenOffset = (c >> 8) & 0xFF;
                    tint.blueOffset = c & 0xFF;
                    tint.__combine(*owner.__worldColorTransform);
                    Matrix& m = *matrix;
                    m.setTo(width, 0, 0, height, x, y);
                    m.concat(*owner.__renderTransform);
                    Shader* shader = maskRender ? renderer.__maskShader.get() : renderer.__initGraphicsShader(nullptr);
                    renderer.setShader(shader);
                    renderer.applyMatrix(renderer.__getMatrix(m, 1));
                    BitmapData& blank = *blankBitmapData();
                    renderer.applyBitmapData(&blank, true, repeat);
                    renderer.applyAlpha(static_cast<double>(c >> 24) / 255 * owner.__worldAlpha);
                    renderer.applyColorTransform(&tint);
                    renderer.updateShader();
                    VertexBuffer3D* vb = blank.getVertexBuffer(&context);
                    if (shader->__position) context.setVertexBufferAt(shader->__position->index, vb, 0, 3);
                    if (shader->__textureCoord) context.setVertexBufferAt(shader->__textureCoord->index, vb, 3, 2);
                    context.drawTriangles(*blank.getIndexBuffer(&context));
                    shaderBufferOffset += 4;
                    renderer.__clearShader();
                    break;
                }
                case Type::DRAW_TRIANGLES: {
                    const GfxTriangles t = gfxReadTriangles(reader);
                    const runtime::Value& culling = reader.readObject(3);
                    int32_t& position = t.uvt ? uvtPosition : plainPosition;
                    const int32_t start = position;
                    const int32_t positionSize = t.uvt ? 4 : 2;
                    VertexBuffer3D* vb = (t.uvt ? graphics.__vertexBufferUVT : graphics.__vertexBuffer).get();
                    Shader* shader = setUp(false);
                    if (shaderBuffer && !maskRender) renderer.__updateShaderBuffer(shaderBufferOffset);
                    if (shader->__position)
                        context.setVertexBufferAt(shader->__position->index, vb, start, t.uvt ? 4 : 2);
                    if (shader->__textureCoord)
                        context.setVertexBufferAt(shader->__textureCoord->index, vb, start + positionSize, 2);
                    const bool cullingSet = culling.isNumber();
                    if (cullingSet) {
                        switch (culling.toInt32()) {
                            case 0: context.setCulling(0); break;
                            case 1: context.setCulling(3); break;
                            case 2: context.setCulling(1); break;
                            default: break;
                        }
                    }
                    context.__drawTriangles(0, t.count);
                    // Nothing drawn after this may lose faces to this command's culling.
                    if (cullingSet) context.setCulling(3);
                    shaderBufferOffset += t.count;
                    position += t.count * t.floatsPerVertex;
                    renderer.__clearShader();
                    break;
                }
                case Type::END_FILL:
                    bitmap = nullptr;
                    hasFill = false;
                    shaderBuffer = nullptr;
                    context.setCulling(3);
                    break;
                case Type::OVERRIDE_BLEND_MODE: {
                    const runtime::Value& mode = reader.readObject(0);
                    renderer.__setBlendMode(mode.isNumber() ? std::optional<int32_t>(mode.toInt32()) : std::nullopt);
                    break;
                }
                default:
                    break;
            }
        }
        Matrix::__pool->release(matrix);
    }

    graphics.__hardwareDirty = false;
    graphics.set___dirty(false);
}

}  // namespace heron::display::_internal
