// The machine's limit for a game frame, the game-like peer's way: the frame's rectangles as
// textured, alpha-blended quads written into one buffer and drawn with one call, on a window and
// GL ES context of its own. A game benchmark runs it beside the game's own frame in one loop, one
// frame each per iteration in alternating order, each timed from its first CPU step to the end of
// glFinish, so that their ratio holds while the machine's load drifts.
#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "game/GameHarness.h"

namespace bench::game {

using Clock = std::chrono::steady_clock;

struct Rect {
    float x, y, w, h;
};

inline GLuint compile(GLenum type, const char* source) {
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

template <class Frames>
double timedFrame(Frames& frames, int frame) {
    frames.makeCurrent();
    const auto start = Clock::now();
    frames.draw(frame);
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `warm` pairs of frames untimed, then one pair per benchmark iteration; the game's frame
// is the iteration's time. Counters: the limit's frame ("limit ms"), the ratio of the totals
// ("x limit"), that ratio over `limitRatio` ("of_limit") and the game's allocations per frame.
template <class GameFrames>
void runBesideLimit(benchmark::State& state, GameFrames& game, LimitFrames& limit, int warm, double limitRatio) {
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
    for (; frame < warm; ++frame) pair(frame);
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
    state.counters["of_limit"] = ratio / limitRatio;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
}

}  // namespace bench::game
