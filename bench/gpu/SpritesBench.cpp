// A frame of 10,000 framework sprites, 32 × 32 frames of one sheet, each with its own position,
// angle, scale and alpha, drawn through one tile-mode camera at 1280 × 720 on the offscreen GL ES
// context, beside its peer: one display-layer shape drawing the same quads (same rectangles,
// matrices and per-vertex alphas) with the same framework shader, its matrices written straight
// into its arrays with nothing in between.
//
// The framework's frame is the game's draw: the cameras' clearing pass, the sprites' group
// drawing into the camera's draw stack, the stacks rendered into the camera's canvas and the
// effects pass; then the camera's display objects rendered by the hardware renderer. The peer's
// frame writes its moved quads' matrices, fills its shape and renders it. Both frames are timed
// from their first CPU step to the end of glFinish, on one window and context, alternating which
// goes first, so that both share every moment of machine load and their ratio holds when
// absolute times drift. Reported: the framework's frame as the time column, the peer's frame,
// their ratio ("x shape", total over total; goal at most 1.3), the framework's allocations per
// warm frame (goal 0) and its draw calls per frame (goal 1).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/animation/FinAnimationController.h"
#include "finch/graphics/FinGraphic.h"
#include "finch/graphics/frames/FinFrame.h"
#include "finch/graphics/tile/FinDrawBaseItem.h"
#include "finch/graphics/tile/FinGraphicsShader.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/math/FinMatrix.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display/Sprite.h"
#include "heron/display3D/Context3D.h"
#include "heron/geom/Rectangle.h"
#include "runtime/Value.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace {

using finch::FinG;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprites = 10000;
constexpr int kFrameSize = 32;
constexpr int kSheetFrames = 4;
constexpr int kWarmFrames = 8;
constexpr double kGoal = 1.3;

// Each sprite's own placement, drawn from one seed so both sides show the same scene.
struct Placement {
    double x, y, angle, scale, alpha;
    int32_t frame;
};

std::vector<Placement> placements() {
    std::vector<Placement> all(kSprites);
    std::srand(1);
    for (Placement& p : all) {
        p.x = std::rand() % (kWidth - kFrameSize);
        p.y = std::rand() % (kHeight - kFrameSize);
        p.angle = std::rand() % 360;
        p.scale = 0.75 + (std::rand() % 51) / 100.0;
        p.alpha = 0.5 + (std::rand() % 51) / 100.0;
        p.frame = std::rand() % kSheetFrames;
    }
    return all;
}

// Four 32 × 32 frames side by side, each a checker of two half-transparent colours.
runtime::Ref<heron::display::BitmapData> sheet() {
    auto bitmap = runtime::make<heron::display::BitmapData>(kFrameSize * kSheetFrames, kFrameSize, true, 0u);
    const uint32_t inks[kSheetFrames][2] = {{0xC0FF8040u, 0x400080FFu},
                                            {0xC040FF80u, 0x40FF0080u},
                                            {0xC08040FFu, 0x4080FF00u},
                                            {0xC0FFFFFFu, 0x40000000u}};
    for (int f = 0; f < kSheetFrames; ++f)
        for (int y = 0; y < kFrameSize; y += 4)
            for (int x = 0; x < kFrameSize; x += 4) {
                heron::geom::Rectangle cell(f * kFrameSize + x, y, 4, 4);
                bitmap->fillRect(&cell, inks[f][((x + y) & 4) ? 0 : 1]);
            }
    return bitmap;
}

// The window, its context and the hardware renderer that both sides draw with.
class Screen {
public:
    Screen() {
        app_ = runtime::make<wren::app::Application>();
        runtime::Value attributes = runtime::Value::object();
        attributes.asAnonymous()->set("width", runtime::Value(kWidth));
        attributes.asAnonymous()->set("height", runtime::Value(kHeight));
        window_ = runtime::make<wren::ui::Window>(app_.get(), attributes);
        context_ = runtime::make<heron::display3D::Context3D>(nullptr, window_->context);
        context_->configureBackBuffer(kWidth, kHeight, 0, true);
        renderer_ = runtime::make<heron::display::OpenGLRenderer>(context_);
        renderer_->__resize(kWidth, kHeight);
    }
    ~Screen() {
        renderer_ = nullptr;
        context_ = nullptr;
        window_->close();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void show(heron::display::DisplayObject& object) {
        object.__update(false, true);
        context_->present();
        renderer_->__render(&object);
        window_->__backend->contextFlip();
    }

private:
    runtime::Ref<wren::app::Application> app_;
    runtime::Ref<wren::ui::Window> window_;
    runtime::Ref<heron::display3D::Context3D> context_;
    runtime::Ref<heron::display::OpenGLRenderer> renderer_;
};

// The framework's frame: sprites in a group, drawn through the default camera in tile mode.
class SpriteFrames {
public:
    explicit SpriteFrames(const std::vector<Placement>& placed)
        : width_(FinG::width), height_(FinG::height), tile_(FinG::renderTile), blit_(FinG::renderBlit) {
        FinG::width = kWidth;
        FinG::height = kHeight;
        FinG::renderTile = true;
        FinG::renderBlit = false;
        FinG::scaleMode->scale->set(1, 1);
        FinG::cameras->reset();
        auto graphic = finch::graphics::FinGraphic::fromBitmapData(sheet());
        group_ = runtime::make<finch::group::FinTypedGroup>();
        for (const Placement& p : placed) {
            auto s = runtime::make<finch::FinSprite>(p.x, p.y);
            s->loadGraphic(runtime::Value(graphic), true, kFrameSize, kFrameSize);
            s->animation->set_frameIndex(p.frame);
            s->set_angle(p.angle);
            s->scale->set(p.scale, p.scale);
            s->set_alpha(p.alpha);
            group_->add(s);
            sprites_.push_back(s);
            baseX_.push_back(p.x);
        }
    }
    ~SpriteFrames() {
        group_->destroy();
        sprites_.clear();
        auto& cameras = *FinG::cameras;
        while (!cameras.list.empty()) cameras.remove(cameras.list.front());
        FinG::camera = nullptr;
        FinG::bitmap->reset();
        FinG::width = width_;
        FinG::height = height_;
        FinG::renderTile = tile_;
        FinG::renderBlit = blit_;
    }
    SpriteFrames(const SpriteFrames&) = delete;
    SpriteFrames& operator=(const SpriteFrames&) = delete;

    void draw(int frame, Screen& screen) {
        for (size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->x = baseX_[i] + frame % 7;
        const auto start = Clock::now();
        FinG::cameras->lock();
        group_->draw();
        FinG::cameras->render();
        FinG::cameras->unlock();
        drawPass += Clock::now() - start;
        screen.show(*FinG::camera->heronSprite);
    }

    // The framework's own part of the frames: the draw pass up to the camera's canvas.
    Clock::duration drawPass{};

private:
    int32_t width_, height_;
    bool tile_, blit_;
    runtime::Ref<finch::group::FinTypedGroup> group_;
    std::vector<runtime::Ref<finch::FinSprite>> sprites_;
    std::vector<double> baseX_;
};

// The peer: one shape, the same quads with the same shader, each quad's matrix made once and only
// its translation written per frame.
class ShapeFrames {
public:
    explicit ShapeFrames(const std::vector<Placement>& placed) {
        shader_ = runtime::make<finch::graphics::tile::FinGraphicsShader>();
        shader_->bitmap->input = sheet();
        shader_->bitmap->filter = finch::graphics::tile::FinDrawBaseItem::NEAREST_FILTER;
        shader_->hasTransform->value.emplace(1, true);
        shader_->hasColorTransform->value.emplace(1, false);
        shader_->alpha->value.emplace();
        shape_ = runtime::make<heron::display::Shape>();
        rects_ = runtime::make<heron::_Vector::FloatVector>();
        transforms_ = runtime::make<heron::_Vector::FloatVector>();
        for (const Placement& p : placed) {
            rects_->__array.insert(rects_->__array.end(), {double(p.frame * kFrameSize), 0, kFrameSize, kFrameSize});
            // Turned and scaled about the frame's centre, the centre put at the position plus the
            // origin: as a sprite places itself.
            finch::math::FinMatrix m;
            const double origin = kFrameSize / 2.0;
            m.translate(-origin, -origin);
            m.scale(p.scale, p.scale);
            const double radians = p.angle * 3.14159265358979323846 / 180;
            m.rotateCosSin(std::cos(radians), std::sin(radians));
            m.translate(origin, p.y + origin);
            transforms_->__array.insert(transforms_->__array.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty});
            baseX_.push_back(p.x + m.tx);
            shader_->alpha->value->insert(shader_->alpha->value->end(), {p.alpha, p.alpha, p.alpha, p.alpha});
        }
    }

    void draw(int frame, Screen& screen) {
        for (size_t i = 0; i < baseX_.size(); ++i) transforms_->__array[i * 6 + 4] = baseX_[i] + frame % 7;
        auto& graphics = shape_->get_graphics();
        graphics.clear();
        graphics.beginShaderFill(shader_, nullptr);
        graphics.drawQuads(rects_, nullptr, transforms_);
        screen.show(*shape_);
    }

private:
    runtime::Ref<finch::graphics::tile::FinGraphicsShader> shader_;
    runtime::Ref<heron::display::Shape> shape_;
    runtime::Ref<heron::_Vector::FloatVector> rects_;
    runtime::Ref<heron::_Vector::FloatVector> transforms_;
    std::vector<double> baseX_;
};

// The colours of the frame just drawn, alpha left out (the camera paints an opaque background
// where the peer's screen stays cleared to transparent black).
std::vector<uint32_t> readColours() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

// One side's measured frames, each a round on the wall clock (see Rounds.h), and its allocations.
struct SideTotals {
    bench::Rounds frames{bench::wallClock()};
    uint64_t allocations = 0;
};

template <class Frames>
double timedFrame(Frames& frames, int frame, Screen& screen, SideTotals& totals) {
    const bench::AllocScope allocs;
    const auto start = Clock::now();
    frames.draw(frame, screen);
    glFinish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    totals.frames.addSeconds(seconds);
    totals.allocations += allocs.count();
    return seconds;
}

const bench::Goal shapeRatioGoal("SpritesFrame/x_shape", kGoal);
const bench::Goal spritesAllocsGoal("SpritesFrame/allocs_per_frame", 0);
const bench::Goal drawCallsGoal("SpritesFrame/draw_calls_per_frame", 1);

void BM_SpritesFrame(benchmark::State& state) {
    shapeRatioGoal.begin();
    spritesAllocsGoal.begin();
    drawCallsGoal.begin();
    Screen screen;
    const std::vector<Placement> placed = placements();
    SpriteFrames sprites(placed);
    ShapeFrames shape(placed);
    SideTotals spriteTotals;
    SideTotals shapeTotals;
    int64_t drawCalls = 0;
    const auto pair = [&](int frame) {
        const bool shapeFirst = (frame & 1) != 0;
        if (shapeFirst) timedFrame(shape, frame, screen, shapeTotals);
        const double seconds = timedFrame(sprites, frame, screen, spriteTotals);
        drawCalls += finch::graphics::tile::FinDrawBaseItem::drawCalls;
        if (!shapeFirst) timedFrame(shape, frame, screen, shapeTotals);
        return seconds;
    };
    // Warm frames in both orders: the pools and arrays grow, the driver builds its variants.
    int frame = 0;
    for (; frame < kWarmFrames; ++frame) pair(frame);
    // Both sides show the same picture.
    sprites.draw(frame, screen);
    const std::vector<uint32_t> spritePicture = readColours();
    shape.draw(frame, screen);
    const std::vector<uint32_t> shapePicture = readColours();
    int64_t differing = 0;
    int64_t coloured = 0;
    for (size_t i = 0; i < spritePicture.size(); ++i) {
        differing += spritePicture[i] != shapePicture[i] ? 1 : 0;
        coloured += spritePicture[i] != 0 ? 1 : 0;
    }
    spriteTotals = SideTotals{};
    shapeTotals = SideTotals{};
    sprites.drawPass = {};
    drawCalls = 0;
    for (auto _ : state) {
        state.SetIterationTime(pair(frame));
        ++frame;
    }
    const auto frames = static_cast<double>(state.iterations());
    // The ratio of the mean frames, as of the sums.
    const double ratio = bench::ratioOf(spriteTotals.frames.meanMs(), shapeTotals.frames.meanMs());
    state.counters["shape ms"] = shapeTotals.frames.meanMs();
    state.counters["draw pass ms"] = std::chrono::duration<double, std::milli>(sprites.drawPass).count() / frames;
    state.counters["x shape"] = ratio;
    state.counters["goal x"] = kGoal;
    state.counters["allocs/frame"] = static_cast<double>(spriteTotals.allocations) / frames;
    state.counters["shape allocs/frame"] = static_cast<double>(shapeTotals.allocations) / frames;
    state.counters["drawCalls"] = static_cast<double>(drawCalls) / frames;
    state.counters["sprites"] = kSprites;
    state.counters["px differing"] = static_cast<double>(differing);
    state.counters["px coloured"] = static_cast<double>(coloured);
    state.SetLabel(ratio <= kGoal ? "within goal" : "over goal");
    shapeRatioGoal.record(ratio);
    spritesAllocsGoal.record(state.counters["allocs/frame"]);
    drawCallsGoal.record(state.counters["drawCalls"]);
}

BENCHMARK(BM_SpritesFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace
