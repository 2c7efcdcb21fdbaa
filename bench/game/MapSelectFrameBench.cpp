// A map-select frame in the running game (the whole program on the offscreen GL ES context, as
// the tests run it): the background and five labelled buttons updated and drawn by the framework,
// then rendered by the display layer, beside the machine's limit for the same draws: the same
// rectangles, textured and alpha-blended, written into one buffer and drawn with one call (the
// game-like peer's way), on a window and context of its own.
//
// Both sides run in one loop, one frame each per iteration in alternating order, each timed from
// its first CPU step to the end of glFinish, so their ratio ("x limit") holds while the machine's
// load drifts. The game's allocations per warm frame are counted as well; the limit is 1.5.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/ui/FinButton.h"
#include "game/GameHarness.h"
#include "source/menu/MapSelectState.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmFrames = 30;
constexpr double kLimitRatio = 1.5;

struct Rect {
    float x, y, w, h;
};

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The limit: the given rectangles as textured, blended quads in one upload and one draw call.
class LimitFrames {
public:
    explicit LimitFrames(std::vector<Rect> rects) : rects_(std::move(rects)), vertices_(rects_.size() * 16) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        window_ = SDL_CreateWindow("limit", 0, 0, testsupport::GameHarness::kWidth, testsupport::GameHarness::kHeight,
                                   SDL_WINDOW_OPENGL);
        context_ = SDL_GL_CreateContext(window_);
        makeCurrent();
        SDL_GL_SetSwapInterval(0);
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER,
                                        "attribute vec4 a; attribute vec2 t; varying vec2 v; void main(){v=t; "
                                        "gl_Position=vec4(a.x/640.0-1.0,1.0-a.y/360.0,0.0,1.0);}"));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                        "precision mediump float; varying vec2 v; uniform sampler2D s; "
                                        "void main(){gl_FragColor=texture2D(s,v);}"));
        glBindAttribLocation(program, 0, "a");
        glBindAttribLocation(program, 1, "t");
        glLinkProgram(program);
        glUseProgram(program);
        std::vector<unsigned> pixels(256 * 256);
        for (int i = 0; i < 256 * 256; ++i)
            pixels[static_cast<size_t>(i)] = ((i / 256 + i % 256) & 8) ? 0xFFFF8040u : 0x800080FFu;
        GLuint texture;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        std::vector<unsigned short> indices;
        for (size_t q = 0; q < rects_.size(); ++q)
            for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<unsigned short>(q * 4 + static_cast<size_t>(k)));
        GLuint vbo, ibo;
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    }
    ~LimitFrames() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }
    LimitFrames(const LimitFrames&) = delete;
    LimitFrames& operator=(const LimitFrames&) = delete;

    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    void draw(int frame) {
        for (size_t i = 0; i < rects_.size(); ++i) {
            const Rect& r = rects_[i];
            const float x = r.x + static_cast<float>(frame % 2);
            const float c[16] = {x, r.y, 0, 0, x + r.w, r.y, 1, 0, x, r.y + r.h, 0, 1, x + r.w, r.y + r.h, 1, 1};
            for (int k = 0; k < 16; ++k) vertices_[i * 16 + static_cast<size_t>(k)] = c[k];
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * 4), vertices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(rects_.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(window_);
    }

private:
    std::vector<Rect> rects_;
    std::vector<float> vertices_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The game's frame: one pass of the native loop with one update step of the map-select screen.
class GameFrames {
public:
    GameFrames() {
        if (!game_.start()) return;
        game_.readBack(false);
        game_.switchTo(runtime::Value(runtime::make<menu::MapSelectState>(false)));
        window_ = SDL_GL_GetCurrentWindow();
        context_ = SDL_GL_GetCurrentContext();
        // The pointer rests on the first map's button, which then shows its highlight.
        game_.mouseMove(320, 270);
        game_.frames(2);
    }
    [[nodiscard]] bool ready() const { return window_ != nullptr; }
    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
    void draw(int) { game_.frames(1); }

    // What the screen draws, in screen pixels: the background's visible part, every button and
    // every label.
    [[nodiscard]] std::vector<Rect> draws() const {
        std::vector<Rect> out{{0, 0, testsupport::GameHarness::kWidth, testsupport::GameHarness::kHeight}};
        for (const auto& member : *finch::FinG::get_state()->members) {
            auto* button = dynamic_cast<finch::ui::FinButton*>(member.get());
            if (!button) continue;
            out.push_back({static_cast<float>(button->x), static_cast<float>(button->y),
                           static_cast<float>(button->frameWidth), static_cast<float>(button->frameHeight)});
            out.push_back({static_cast<float>(button->label->x), static_cast<float>(button->label->y),
                           static_cast<float>(button->label->frameWidth), static_cast<float>(button->label->frameHeight)});
        }
        return out;
    }

private:
    testsupport::GameHarness game_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

template <class Frames>
double timedFrame(Frames& frames, int frame) {
    frames.makeCurrent();
    const auto start = Clock::now();
    frames.draw(frame);
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MapSelectFrame(benchmark::State& state) {
    GameFrames game;
    if (!game.ready()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const std::vector<Rect> draws = game.draws();
    LimitFrames limit(draws);
    double gameSeconds = 0;
    double limitSeconds = 0;
    uint64_t allocations = 0;
    const auto pair = [&](int frame) {
        const bool limitFirst = (frame & 1) != 0;
        if (limitFirst) limitSeconds += timedFrame(limit, frame);
        const bench::AllocScope allocs;
        const double seconds = timedFrame(game, frame);
        allocations += allocs.count();
        gameSeconds += seconds;
        if (!limitFirst) limitSeconds += timedFrame(limit, frame);
        return seconds;
    };
    int frame = 0;
    for (; frame < kWarmFrames; ++frame) pair(frame);
    gameSeconds = limitSeconds = 0;
    allocations = 0;
    for (auto _ : state) {
        state.SetIterationTime(pair(frame));
        ++frame;
    }
    const auto frames = static_cast<double>(state.iterations());
    const double ratio = limitSeconds > 0 ? gameSeconds / limitSeconds : 0;
    state.counters["limit ms"] = limitSeconds * 1000 / frames;
    state.counters["x limit"] = ratio;
    state.counters["of_limit"] = ratio / kLimitRatio;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_MapSelectFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
