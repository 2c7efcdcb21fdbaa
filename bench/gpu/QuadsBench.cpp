// A frame of N textured, alpha-blended 32 × 32 quads at 1280 × 720 on the offscreen GL ES context,
// two ways in one program: through the display layer (a shape whose graphics is cleared and
// refilled with one shader fill and one `drawQuads` every frame, then drawn by the hardware
// renderer), and as the machine's limit (the same quads written straight into one buffer,
// uploaded once and drawn with one call per 16,383 quads, no layer in between). The ratio of the
// two is printed as a counter; so is the display layer's allocation count per frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>

#include "AllocCounter.h"
#include "heron/_Vector/FloatVector.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Graphics.h"
#include "heron/display/GraphicsShader.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display/Shape.h"
#include "heron/display3D/Context3D.h"
#include "wren/_internal/backend/native/NativeWindow.h"
#include "wren/app/Application.h"
#include "wren/ui/Window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Milliseconds per frame of each way, by quad count, for the ratio.
std::map<int, double>& limitMs() {
    static std::map<int, double> ms;
    return ms;
}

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

GLuint quadsCompile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The machine's limit: one upload and one draw call per 16,383 quads, on its own window.
void BM_QuadsLimit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_Window* window = SDL_CreateWindow("limit", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext glContext = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(window, glContext);
    SDL_GL_SetSwapInterval(0);
    GLuint program = glCreateProgram();
    glAttachShader(program, quadsCompile(GL_VERTEX_SHADER,
                                         "attribute vec4 a; attribute vec2 t; varying vec2 v; void main(){v=t; "
                                         "gl_Position=vec4(a.x/640.0-1.0,1.0-a.y/360.0,0.0,1.0);}"));
    glAttachShader(program, quadsCompile(GL_FRAGMENT_SHADER,
                                         "precision mediump float; varying vec2 v; uniform sampler2D s; "
                                         "void main(){gl_FragColor=texture2D(s,v);}"));
    glBindAttribLocation(program, 0, "a");
    glBindAttribLocation(program, 1, "t");
    glLinkProgram(program);
    glUseProgram(program);
    std::vector<unsigned> pixels(32 * 32);
    for (int i = 0; i < 32 * 32; ++i) pixels[static_cast<size_t>(i)] = ((i / 32 + i % 32) & 4) ? 0xC0FF8040u : 0x400080FFu;
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<float> vertices(static_cast<size_t>(n) * 16);
    std::vector<unsigned short> indices;
    GLuint vbo, ibo;
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    const int per = n > 16383 ? 16383 : n;
    for (int q = 0; q < per; ++q)
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<unsigned short>(q * 4 + k));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    const QuadPlacement placement(n);
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const float x = placement.x[static_cast<size_t>(i)] + static_cast<float>(frame % 7);
            const float y = placement.y[static_cast<size_t>(i)];
            float* v = &vertices[static_cast<size_t>(i) * 16];
            const float c[16] = {x, y, 0, 0, x + 32, y, 1, 0, x, y + 32, 0, 1, x + 32, y + 32, 1, 1};
            for (int k = 0; k < 16; ++k) v[k] = c[k];
        }
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STREAM_DRAW);
        for (int first = 0; first < n; first += per) {
            const int count = n - first < per ? n - first : per;
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(static_cast<size_t>(first) * 64));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16,
                                  reinterpret_cast<void*>(static_cast<size_t>(first) * 64 + 8));
            glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        SDL_GL_SwapWindow(window);
        ++frame;
    }
    glFinish();
    limitMs()[n] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(state.iterations());
    SDL_GL_DeleteContext(glContext);
    SDL_DestroyWindow(window);
    state.counters["quads"] = n;
}

// The display layer's frame: the framework's road (clear, shader fill, drawQuads, render).
void BM_QuadsDisplayLayer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto app = runtime::make<wren::app::Application>();
    runtime::Value attributes = runtime::Value::object();
    attributes.asAnonymous()->set("width", runtime::Value(kWidth));
    attributes.asAnonymous()->set("height", runtime::Value(kHeight));
    auto window = runtime::make<wren::ui::Window>(app.get(), attributes);
    {
        auto context = runtime::make<heron::display3D::Context3D>(nullptr, window->context);
        context->configureBackBuffer(kWidth, kHeight, 0, true);
        auto renderer = runtime::make<heron::display::OpenGLRenderer>(context);
        renderer->__resize(kWidth, kHeight);
        auto sheet = runtime::make<heron::display::BitmapData>(32, 32, true, 0u);
        for (int i = 0; i < 32 * 32; ++i)
            sheet->setPixel32(i % 32, i / 32, ((i / 32 + i % 32) & 4) ? 0xC0FF8040u : 0x400080FFu);
        auto shader = runtime::make<heron::display::GraphicsShader>();
        shader->__bitmap->input = sheet;
        auto shape = runtime::make<heron::display::Shape>();
        auto rects = runtime::make<heron::_Vector::FloatVector>();
        rects->__array.assign(static_cast<size_t>(n) * 4, 0);
        auto transforms = runtime::make<heron::_Vector::FloatVector>();
        transforms->__array.assign(static_cast<size_t>(n) * 2, 0);
        for (int i = 0; i < n; ++i) {
            rects->__array[static_cast<size_t>(i) * 4 + 2] = 32;
            rects->__array[static_cast<size_t>(i) * 4 + 3] = 32;
        }
        const QuadPlacement placement(n);
        int frame = 0;
        auto drawFrame = [&] {
            for (int i = 0; i < n; ++i) {
                transforms->__array[static_cast<size_t>(i) * 2] = placement.x[static_cast<size_t>(i)] + frame % 7;
                transforms->__array[static_cast<size_t>(i) * 2 + 1] = placement.y[static_cast<size_t>(i)];
            }
            auto& graphics = shape->get_graphics();
            graphics.clear();
            graphics.beginShaderFill(shader);
            graphics.drawQuads(rects, nullptr, transforms);
            shape->__update(false, true);
            context->present();
            renderer->__render(shape.get());
            window->__backend->contextFlip();
            ++frame;
        };
        for (int warm = 0; warm < 3; ++warm) drawFrame();
        bench::AllocScope allocs;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) drawFrame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
        if (limitMs().count(n)) state.counters["x limit"] = ms / limitMs()[n];
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
        state.counters["quads"] = n;
    }
    window->close();
}

BENCHMARK(BM_QuadsLimit)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuadsDisplayLayer)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
