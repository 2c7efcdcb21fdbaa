// A frame of N textured, alpha-blended 32 × 32 quads at 1280 × 720 on the offscreen GL ES context,
// two ways in one program: through the display layer (a shape whose graphics is cleared and
// refilled with one shader fill and one `drawQuads` every frame, then drawn by the hardware
// renderer), and as the machine's limit (the same quads written straight into one buffer,
// uploaded once and drawn with one call per 16,383 quads, no layer in between).
//
// Both ways live side by side for the whole run, each on its own window and GL context, and every
// iteration draws one frame of each, in alternating order. A frame is timed the same way on both
// sides: from its first CPU step to the end of glFinish, so the rasteriser's work, which the
// driver may otherwise still be doing after the call returns, is inside the frame that caused it.
// Because the two sides share every moment of machine load, their ratio holds even when absolute
// times drift. Reported: the display layer's frame as the time column, the limit's frame, their
// ratio ("x limit", total layer time over total limit time) and the display layer's allocations
// per frame once warm (the driver compiles its last shader variants during the first frames).
// The display layer runs once with the default fill shader and once with a plain one (sample times
// alpha), which isolates what the default shader's per-pixel work costs.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GlesLimitFrames.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display3D/Context3D.h"
#include "heron/geom/Rectangle.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmFrames = 8;

using Clock = std::chrono::steady_clock;

// A game's own fill shader that only samples its sheet and scales by the draw's alpha: beside the
// default fill shader it shows what the default's per-pixel work costs the rasteriser, the rest of
// the road being the same. These quads have no colour transform, so the default draws with its
// reduced program (the colour-transform switch fixed off): what remains is the exact zero-alpha
// test, whose compare and select cost llvmpipe far more per pixel than further arithmetic on the
// sample would.
constexpr const char* kPlainVertexSource =
    "attribute float heron_Alpha;\n"
    "attribute vec4 heron_Position;\n"
    "attribute vec2 heron_TextureCoord;\n"
    "varying float heron_Alphav;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform mat4 heron_Matrix;\n"
    "void main(void) {\n"
    "\theron_Alphav = heron_Alpha;\n"
    "\theron_TextureCoordv = heron_TextureCoord;\n"
    "\tgl_Position = heron_Matrix * heron_Position;\n"
    "}\n";
constexpr const char* kPlainFragmentSource =
    "varying float heron_Alphav;\n"
    "varying vec2 heron_TextureCoordv;\n"
    "uniform sampler2D bitmap;\n"
    "void main(void) {\n"
    "\tgl_FragColor = texture2D(bitmap, heron_TextureCoordv) * heron_Alphav;\n"
    "}\n";

// Quad positions shared by both ways, as the peer draws them.
struct QuadPlacement {
    std::vector<float> x, y;
    explicit QuadPlacement(int n) : x(static_cast<size_t>(n)), y(static_cast<size_t>(n)) {
        std::srand(1);
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = static_cast<float>(std::rand() % 1248);
            y[static_cast<size_t>(i)] = static_cast<float>(std::rand() % 688);
        }
    }
};

// The machine's limit: the same quads, one upload and one draw call per 16,383, on its own window.
std::vector<bench::LimitRect> limitQuads(int n) {
    const QuadPlacement placement(n);
    std::vector<bench::LimitRect> quads;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) quads.push_back({placement.x[i], placement.y[i], 32, 32});
    return quads;
}

// The display layer's frame: the framework's road (clear, shader fill, drawQuads, render).
class LayerFrames {
public:
    LayerFrames(int n, bool plainShader) : n_(n), placement_(n) {
        app_ = runtime::make<wren::app::Application>();
        runtime::Value attributes = runtime::Value::object();
        attributes.asAnonymous()->set("width", runtime::Value(kWidth));
        attributes.asAnonymous()->set("height", runtime::Value(kHeight));
        window_ = runtime::make<wren::ui::Window>(app_.get(), attributes);
        // Opening the window made its context current.
        sdlWindow_ = SDL_GL_GetCurrentWindow();
        sdlContext_ = SDL_GL_GetCurrentContext();
        context_ = runtime::make<heron::display3D::Context3D>(nullptr, window_->context);
        context_->configureBackBuffer(kWidth, kHeight, 0, true);
        renderer_ = runtime::make<heron::display::OpenGLRenderer>(context_);
        renderer_->__resize(kWidth, kHeight);
        auto sheet = runtime::make<heron::display::BitmapData>(32, 32, true, 0u);
        // A checker of two half-transparent colours, 4-pixel cells.
        for (int y = 0; y < 32; y += 4)
            for (int x = 0; x < 32; x += 4) {
                heron::geom::Rectangle cell(x, y, 4, 4);
                sheet->fillRect(&cell, ((x + y) & 4) ? 0xC0FF8040u : 0x400080FFu);
            }
        shader_ = plainShader ? runtime::make<heron::display::GraphicsShader>(std::string(kPlainVertexSource),
                                                                              std::string(kPlainFragmentSource))
                              : runtime::make<heron::display::GraphicsShader>();
        shader_->__bitmap->input = sheet;
        shape_ = runtime::make<heron::display::Shape>();
        rects_ = runtime::make<heron::_Vector::FloatVector>();
        rects_->__array.assign(static_cast<size_t>(n) * 4, 0);
        transforms_ = runtime::make<heron::_Vector::FloatVector>();
        transforms_->__array.assign(static_cast<size_t>(n) * 2, 0);
        for (int i = 0; i < n; ++i) {
            rects_->__array[static_cast<size_t>(i) * 4 + 2] = 32;
            rects_->__array[static_cast<size_t>(i) * 4 + 3] = 32;
        }
    }
    ~LayerFrames() {
        shape_ = nullptr;
        shader_ = nullptr;
        renderer_ = nullptr;
        context_ = nullptr;
        window_->close();
    }
    LayerFrames(const LayerFrames&) = delete;
    LayerFrames& operator=(const LayerFrames&) = delete;

    void makeCurrent() { SDL_GL_MakeCurrent(sdlWindow_, sdlContext_); }

    void draw(int frame) {
        for (int i = 0; i < n_; ++i) {
            transforms_->__array[static_cast<size_t>(i) * 2] = placement_.x[static_cast<size_t>(i)] + frame % 7;
            transforms_->__array[static_cast<size_t>(i) * 2 + 1] = placement_.y[static_cast<size_t>(i)];
        }
        auto& graphics = shape_->get_graphics();
        graphics.clear();
        graphics.beginShaderFill(shader_);
        graphics.drawQuads(rects_, nullptr, transforms_);
        shape_->__update(false, true);
        context_->present();
        renderer_->__render(shape_.get());
        window_->__backend->contextFlip();
    }

private:
    int n_;
    QuadPlacement placement_;
    runtime::Ref<wren::app::Application> app_;
    runtime::Ref<wren::ui::Window> window_;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_GLContext sdlContext_ = nullptr;
    runtime::Ref<heron::display3D::Context3D> context_;
    runtime::Ref<heron::display::OpenGLRenderer> renderer_;
    runtime::Ref<heron::display::GraphicsShader> shader_;
    runtime::Ref<heron::display::Shape> shape_;
    runtime::Ref<heron::_Vector::FloatVector> rects_;
    runtime::Ref<heron::_Vector::FloatVector> transforms_;
};

// The calling thread's own processor time: what a side spends outside the rasteriser's threads.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One side's totals over the measured frames.
struct SideTotals {
    double seconds = 0;
    double threadSeconds = 0;
};

// One frame of either side, timed from its first CPU step to the end of glFinish.
template <class Frames>
double timedFrame(Frames& frames, int frame, SideTotals& totals) {
    frames.makeCurrent();
    const double threadStart = threadSeconds();
    const auto start = Clock::now();
    frames.draw(frame);
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    totals.seconds += seconds;
    totals.threadSeconds += threadSeconds() - threadStart;
    return seconds;
}

void BM_QuadsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LayerFrames layer(n, state.range(1) != 0);
    bench::GlesLimitFrames limit(limitQuads(n), {32, 4, 0xC0FF8040u, 0x400080FFu}, kWidth, kHeight, 7);
    SideTotals layerTotals;
    SideTotals limitTotals;
    uint64_t allocations = 0;
    // One frame of each side; which goes first alternates, so that any after-effect of one side's
    // frame on the other's (the driver revalidating state after a context switch, say) falls on
    // both evenly.
    const auto pair = [&](int frame) {
        const bool limitFirst = (frame & 1) != 0;
        if (limitFirst) timedFrame(limit, frame, limitTotals);
        const bench::AllocScope allocs;
        const double seconds = timedFrame(layer, frame, layerTotals);
        allocations += allocs.count();
        if (!limitFirst) timedFrame(limit, frame, limitTotals);
        return seconds;
    };
    // Warm frames in both orders: the driver builds its shader variants for each, once.
    int frame = 0;
    for (; frame < kWarmFrames; ++frame) pair(frame);
    layerTotals = limitTotals = SideTotals{};
    allocations = 0;
    for (auto _ : state) {
        state.SetIterationTime(pair(frame));
        ++frame;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["limit ms"] = limitTotals.seconds * 1000 / frames;
    state.counters["x limit"] = limitTotals.seconds > 0 ? layerTotals.seconds / limitTotals.seconds : 0;
    // The main thread's share of each frame (the rest is the rasteriser's threads at work).
    state.counters["layer cpu ms"] = layerTotals.threadSeconds * 1000 / frames;
    state.counters["limit cpu ms"] = limitTotals.threadSeconds * 1000 / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["quads"] = n;
    state.SetLabel(state.range(1) ? "plain fill shader" : "default fill shader");
}

BENCHMARK(BM_QuadsFrame)
    ->ArgNames({"quads", "plain"})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
