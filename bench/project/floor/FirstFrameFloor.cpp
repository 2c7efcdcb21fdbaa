// The platform's floor for the start-up benchmark: a process that does nothing but what any GL ES
// program must before its first frame (SDL's video, a window of the game's size, a GL ES 2
// context, one compiled shader program, one textured quad, the swap) and then reports it the way
// the game does, by creating the file QUOBBLER_READY_FILE names; like the game, it then waits for
// the file QUOBBLER_DONE_FILE names before it closes, so that the benchmark can read what its
// start cost. On a software rasteriser the driver's own loading takes most of this, so the game's
// start is read against it as well as against its limit.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// The game's size, at which the game opens its window too.
struct Game {
#include "GameSize.inc"
};

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Game::WIDTH, Game::HEIGHT,
                                          SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;

    const char* vertex =
        "attribute vec2 position; attribute vec2 uv; varying vec2 vUV;"
        "void main() { vUV = uv; gl_Position = vec4(position, 0.0, 1.0); }";
    const char* fragment =
        "precision mediump float; varying vec2 vUV; uniform sampler2D image;"
        "void main() { gl_FragColor = texture2D(image, vUV); }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "uv");
    glLinkProgram(program);
    glUseProgram(program);

    const unsigned char texel[4] = {0x99, 0x99, 0x99, 0xFF};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glViewport(0, 0, Game::WIDTH, Game::HEIGHT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);

    if (const char* ready = std::getenv("QUOBBLER_READY_FILE")) {
        if (FILE* file = std::fopen(ready, "w")) std::fclose(file);
    }
    if (const char* done = std::getenv("QUOBBLER_DONE_FILE")) {
        // As long as the game would wait.
        for (int i = 0; i < 6000 && access(done, F_OK) != 0; ++i) usleep(10000);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
