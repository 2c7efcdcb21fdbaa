// The hardware 3D context over a window's GL render context: buffers, textures and programs are
// made through it, and its setters record state that `__flushGL` sends at the next clear or draw,
// only where it differs from what GL already holds. The hardware renderer draws every frame
// through it; bitmap data keeps its textures and quads per context.
//
// Conventions this context fixes: the back buffer and textures are both addressed with y down in
// the renderer's projection. GL's back buffer has its origin at the bottom left, so the projection
// for it flips y; a texture's row 0 is the image's top row (uploads put memory row 0 there), so
// the projection for a texture target does not flip, and scissor rectangles are flipped the same
// way. Pixels are premultiplied: normal blending is ONE, ONE_MINUS_SRC_ALPHA.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "heron/display3D/IndexBuffer3D.h"
#include "heron/display3D/Program3D.h"
#include "heron/display3D/VertexBuffer3D.h"
#include "heron/display/_internal/RendererFactory.h"
#include "heron/display3D/_internal/Context3DState.h"
#include "heron/display3D/textures/RectangleTexture.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Weak.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/RenderContext.h"

namespace heron::display {
class DisplayObjectRenderer;
class Stage;
class Stage3D;
}  // namespace heron::display

namespace heron::display3D {

class Context3D : public runtime::Object, public display::_internal::StageContext3DSide {
public:
    using GL = wren::_internal::backend::native::NativeOpenGLRenderContext;

    // Enumerants outside the ES 2 table the GL object carries.
    static constexpr int32_t GL_BGRA = 0x80E1;
    static constexpr int32_t GL_MIN = 0x8007;
    static constexpr int32_t GL_MAX = 0x8008;
    static constexpr int32_t GL_TEXTURE_MAX_ANISOTROPY = 0x84FE;
    static constexpr int32_t GL_MAX_TEXTURE_MAX_ANISOTROPY = 0x84FF;
    static constexpr int32_t kQuadIndexBufferElements = 16383;

    // The window's render context is the stage's in a running program; it is passed here because
    // the stage reaches its window through the application.
    Context3D(display::Stage* stage, runtime::Ref<wren::graphics::RenderContext> context,
              runtime::Ref<_internal::Context3DState> contextState = nullptr, display::Stage3D* stage3D = nullptr);
    ~Context3D() override;

    // Explicit clears honour the recorded render target and scissor; mask bits 1 colour,
    // 2 depth, 4 stencil; colour channels 0 to 1.
    void clear(double red = 0, double green = 0, double blue = 0, double alpha = 1, double depth = 1,
               int32_t stencil = 0, int32_t mask = 0xFFFFFFFF);
    void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias, bool enableDepthAndStencil = true,
                             bool wantsBestResolution = false, bool wantsBestResolutionOnBrowserZoom = false) override;
    [[nodiscard]] runtime::Ref<IndexBuffer3D> createIndexBuffer(int32_t numIndices,
                                                                std::optional<int32_t> bufferUsage = std::nullopt);
    [[nodiscard]] runtime::Ref<Program3D> createProgram(int32_t format = 1);
    [[nodiscard]] runtime::Ref<textures::RectangleTexture> createRectangleTexture(int32_t width, int32_t height,
                                                                                  int32_t format,
                                                                                  bool optimizeForRenderToTexture);
    [[nodiscard]] runtime::Ref<VertexBuffer3D> createVertexBuffer(int32_t numVertices, int32_t data32PerVertex,
                                                                  std::optional<int32_t> bufferUsage = std::nullopt);
    // -1 triangles draws every index of the buffer.
    void drawTriangles(IndexBuffer3D& indexBuffer, int32_t firstIndex = 0, int32_t numTriangles = -1);
    // `count` vertices as triangles from the bound attributes, without an index buffer.
    void __drawTriangles(int32_t firstIndex, int32_t count);
    // The frame's first draw clears the target; pending state goes to GL.
    void prepareDraw_();
    void present() override;
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void setCulling(int32_t triangleFaceToCull);
    void setProgram(Program3D* program);
    void setRenderToBackBuffer();
    void setRenderToTexture(textures::TextureBase* texture, bool enableDepthAndStencil = false, int32_t antiAlias = 0,
                            int32_t surfaceSelector = 0);
    void setSamplerStateAt(int32_t sampler, std::optional<int32_t> wrap, std::optional<int32_t> filter,
                           std::optional<int32_t> mipfilter);
    void setScissorRectangle(const geom::Rectangle* rectangle);
    void setTextureAt(int32_t sampler, textures::TextureBase* texture);
    // Format 0 four normalised bytes, 1 to 4 that many floats; a null buffer disables the attribute.
    void setVertexBufferAt(int32_t index, VertexBuffer3D* buffer, int32_t bufferOffset = 0, int32_t format = 4);
    // Generic vertex attributes, sent only when GL does not hold them already: a frame of many
    // small draws otherwise turns the same arrays off and on and sets the same constants per draw.
    void enableVertexArray_(int32_t location);
    void disableVertexArray_(int32_t location);
    // A constant value (array off); `length` values, the rest as GL fills them (0, 0, 1).
    void vertexAttrib_(int32_t location, int32_t length, double x, double y, double z, double w);

    // ---- GL-level state the renderers set directly (GL enumerants)
    void setGLBlend_(int32_t equation, int32_t sourceRGB, int32_t destinationRGB, int32_t sourceAlpha,
                      int32_t destinationAlpha);
    void setGLStencil_(int32_t compareMode, int32_t reference, int32_t readMask, int32_t writeMask,
                        int32_t fail, int32_t depthFail, int32_t pass);

    void __flushGL();
    void __flushGLTextures();
    // Makes the pending program current now: shaders upload uniforms into the current program.
    void flushGLProgram_();
    void __renderStage3D(display::_internal::StageLayerSide& layer) override;
    // GL calls that did not come through this context may have changed anything it sent: a layer's
    // own context, or calls by name on any GL context object, all of which talk to the one GL
    // context. The next flush sends everything again.
    void forgetSent_();
    // Clears the whole current target, scissor or not: the once-per-frame clear.
    void clearWhole_(double red, double green, double blue, double alpha, double depth, int32_t stencil,
                      int32_t mask);
    // A texture going away: nothing may still think it is bound.
    void forgetTexture_(textures::TextureBase* texture);
    // A texture freed without a dispose (its bitmap data disposed or gone) hands over its GL
    // objects; they are deleted at the next frame this context renders, when it is the current
    // one: a texture may go away during another window's frame or outside any frame.
    void orphanTexture_(const textures::TextureBase* texture, textures::TextureBase::Handle name,
                        textures::TextureBase::Handle framebuffer, textures::TextureBase::Handle depthStencil);
    // Buffers and programs freed without a dispose hand over their GL names the same way: a
    // display object's vertices, a shader fill's parameters or a program let go with their owner
    // would otherwise stay in GL, and their handles in the native registry, for good.
    void orphanBuffer_(wren::_internal::backend::native::NativeOpenGLRenderContext::Handle name);
    void orphanProgram_(const Program3D* program, Program3D::Handle name);
    // Deletes the GL objects the orphan calls collected.
    void deleteOrphans_();
    // A texture bound outside the texture flush (made or uploaded) took the place of whatever the
    // active unit held: the next flush binds every unit again.
    void forgetBoundTextures_();
    // GPU maximum anisotropy, 0 when unsupported; read once.
    [[nodiscard]] int32_t maxAnisotropy_();
    // The program linked for these sources on this context, shared by every shader asking.
    [[nodiscard]] runtime::Ref<Program3D> programFor_(const std::string& vertexSource,
                                                       const std::string& fragmentSource);
    [[nodiscard]] int32_t get_backBufferWidth() const { return backBufferWidth_; }
    [[nodiscard]] int32_t get_backBufferHeight() const { return backBufferHeight_; }

    // False from the start of the destructor: textures freed with the context's own members have
    // nobody left to delete their GL objects (the GL context goes with it). First of the members,
    // so it outlasts every member that holds a texture.
    bool acceptsOrphans_ = true;
    GL* gl = nullptr;
    int32_t backBufferAntiAlias_ = 0;
    int32_t backBufferHeight_ = 0;
    int32_t backBufferWidth_ = 0;
    // From the stage's side: __cleared (this frame) and __present (since the last frame).
    runtime::Ref<wren::graphics::RenderContext> __context;
    runtime::Ref<IndexBuffer3D> __quadIndexBuffer;
    int32_t __quadIndexBufferElements = kQuadIndexBufferElements;
    // Weak: a caller may keep the context after its stage or layer is gone.
    runtime::Weak<display::Stage> __stage;
    runtime::Weak<display::Stage3D> stage3D_;
    // The renderer that draws the stage through this context: drawTriangles clears through it.
    runtime::Weak<display::DisplayObjectRenderer> stageRenderer_;
    runtime::Ref<_internal::Context3DState> __state;

private:
    void flushFramebuffer();
    void flushScissor();
    void sendClear(double red, double green, double blue, double alpha, double depth, int32_t stencil, int32_t mask);

    std::vector<textures::TextureBase::Handle> orphanTextures_;
    std::vector<textures::TextureBase::Handle> orphanFramebuffers_;
    std::vector<textures::TextureBase::Handle> orphanRenderbuffers_;
    std::vector<textures::TextureBase::Handle> orphanBuffers_;
    std::vector<textures::TextureBase::Handle> orphanPrograms_;
    // What GL holds now, as far as this context sent it.
    _internal::Context3DState sent_;
    bool sentKnown_ = false;
    bool sentProgramKnown_ = false;
    // Units known to hold no texture; any other unit may hold one that `sent_` does not name.
    std::array<bool, _internal::kSamplerSlots> sentUnitEmpty_{};
    const textures::TextureBase* sentTarget_ = reinterpret_cast<const textures::TextureBase*>(-1);
    bool sentTargetDepthStencil_ = false;
    int32_t sentViewport_[4] = {-1, -1, -1, -1};
    int32_t sentScissor_[4] = {-1, -1, -1, -1};
    int32_t sentScissorEnabled_ = -1;
    int32_t sentStencilEnabled_ = -1;
    int32_t sentCullEnabled_ = -1;
    int32_t sentDepthEnabled_ = -1;
    bool blendEnabled_ = false;
    int32_t sentActiveUnit_ = -1;
    void activeUnit_(int32_t unit);
    static constexpr int32_t kTrackedAttributes = 16;
    // Per attribute location: -1 unknown, 0 array off, 1 on; the constant value, when known.
    std::array<int8_t, kTrackedAttributes> sentArrayOn_ = filledArrayOn_();
    std::array<std::array<float, 4>, kTrackedAttributes> sentAttribute_{};
    std::array<bool, kTrackedAttributes> sentAttributeKnown_{};
    static constexpr std::array<int8_t, kTrackedAttributes> filledArrayOn_() {
        std::array<int8_t, kTrackedAttributes> on{};
        for (auto& o : on) o = -1;
        return on;
    }
    int32_t maxAnisotropyValue_ = -1;
    std::unordered_map<std::string, runtime::Ref<Program3D>> programs_;
};

}  // namespace heron::display3D
