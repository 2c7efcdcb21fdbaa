// The machine's limit for a frame of rectangles, the GL ES peers' way: the rectangles as textured
// quads, written straight into one buffer, uploaded once and drawn with one call per 16,383 quads
// (what 16-bit indices reach) and per run of rectangles that blend alike, on a window and GL ES
// context of their own and with no layer in between. A rectangle marked opaque is drawn with
// blending off, as a renderer draws a picture it knows to be opaque; the others are alpha-blended. A benchmark draws a
// frame of this beside a frame of its own code drawing the same rectangles, so that their ratio holds while the
// machine's load drifts.
#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A rectangle in window pixels, y down.
struct LimitRect {
    float x, y, w, h;
    bool opaque = false;
};

// The texture every quad shows: a checker of two colours (RGBA bytes as one little-endian word),
// `cell` pixels a square, `size` pixels a side, or the window's size with `texelPerPixel`.
struct LimitTexture {
    int size;
    int cell;
    uint32_t first;
    uint32_t second;
    // Whether a quad shows the texels under its own pixels, one texel a pixel (as a game's pictures
    // are drawn), rather than the whole texture stretched over it.
    bool texelPerPixel = false;
};

class GlesLimitFrames {
public:
    // Every frame moves the rectangles right by `frame % shiftPeriod` pixels, so that no frame
    // repeats the one before it.
    GlesLimitFrames(std::vector<LimitRect> rects, const LimitTexture& texture, int width, int height,
                    int shiftPeriod = 2)
        : rects_(std::move(rects)), vertices_(rects_.size() * 16), shiftPeriod_(std::max(shiftPeriod, 1)) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        window_ = SDL_CreateWindow("limit", 0, 0, width, height, SDL_WINDOW_OPENGL);
        context_ = SDL_GL_CreateContext(window_);
        makeCurrent();
        SDL_GL_SetSwapInterval(0);
        const std::string vertex =
            "attribute vec4 a; attribute vec2 t; varying vec2 v; void main(){v=t; "
            "gl_Position=vec4(a.x/" +
            std::to_string(width / 2) + ".0-1.0,1.0-a.y/" + std::to_string(height / 2) + ".0,0.0,1.0);}";
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vertex.c_str()));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                        "precision mediump float; varying vec2 v; uniform sampler2D s; "
                                        "void main(){gl_FragColor=texture2D(s,v);}"));
        glBindAttribLocation(program, 0, "a");
        glBindAttribLocation(program, 1, "t");
        glLinkProgram(program);
        glUseProgram(program);
        // One texel a pixel: a texture the window's size, as a game's full-screen pictures are.
        const int texWidth = texture.texelPerPixel ? width : texture.size;
        const int texHeight = texture.texelPerPixel ? height : texture.size;
        const int cell = std::max(texture.cell, 1);
        std::vector<uint32_t> pixels(static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight));
        for (int y = 0; y < texHeight; ++y)
            for (int x = 0; x < texWidth; ++x)
                pixels[static_cast<size_t>(y) * static_cast<size_t>(texWidth) + static_cast<size_t>(x)] =
                    ((x / cell + y / cell) & 1) ? texture.first : texture.second;
        GLuint name;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        texelScaleX_ = texture.texelPerPixel ? 1.0f / static_cast<float>(texWidth) : 0;
        texelScaleY_ = texture.texelPerPixel ? 1.0f / static_cast<float>(texHeight) : 0;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        perCall_ = std::min(rects_.size(), kQuadsPerCall);
        std::vector<uint16_t> indices;
        indices.reserve(perCall_ * 6);
        for (size_t q = 0; q < perCall_; ++q)
            for (size_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + k));
        GLuint vbo, ibo;
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
    }
    ~GlesLimitFrames() {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlesLimitFrames(const GlesLimitFrames&) = delete;
    GlesLimitFrames& operator=(const GlesLimitFrames&) = delete;

    void makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

    void draw(int frame) {
        const auto shift = static_cast<float>(frame % shiftPeriod_);
        for (size_t i = 0; i < rects_.size(); ++i) {
            const LimitRect& r = rects_[i];
            const float x = r.x + shift;
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (texelScaleX_ > 0) {
                u0 = r.x * texelScaleX_;
                v0 = r.y * texelScaleY_;
                u1 = (r.x + r.w) * texelScaleX_;
                v1 = (r.y + r.h) * texelScaleY_;
            }
            const float c[16] = {x, r.y,       u0, v0, x + r.w, r.y,       u1, v0,
                                 x, r.y + r.h, u0, v1, x + r.w, r.y + r.h, u1, v1};
            std::copy(c, c + 16, vertices_.begin() + static_cast<std::ptrdiff_t>(i * 16));
        }
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * 4), vertices_.data(), GL_STREAM_DRAW);
        for (size_t first = 0; first < rects_.size();) {
            const bool opaque = rects_[first].opaque;
            size_t count = 1;
            while (count < perCall_ && first + count < rects_.size() && rects_[first + count].opaque == opaque) ++count;
            if (opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
            }
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(first * 64));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(first * 64 + 8));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            first += count;
        }
        SDL_GL_SwapWindow(window_);
    }

private:
    static constexpr size_t kQuadsPerCall = 16383;

    static GLuint compile(GLenum type, const char* source) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    std::vector<LimitRect> rects_;
    std::vector<float> vertices_;
    int shiftPeriod_;
    float texelScaleX_ = 0;
    float texelScaleY_ = 0;
    size_t perCall_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace bench
