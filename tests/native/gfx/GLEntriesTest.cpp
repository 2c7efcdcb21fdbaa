#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime/NativeEntry.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "GfxEntryCall.h"

using gfx_test::address;
using gfx_test::call;
using runtime::Value;

namespace {

constexpr int kSize = 64;

// The GL driver keeps compiled-shader state in its own globals and is unloaded when SDL lets go
// of EGL; the leak checker would then report that state as lost. Keeping the driver mapped until
// the process ends leaves it reachable.
void pinGLDriver() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string_view name(info->dlpi_name ? info->dlpi_name : "");
            if (name.find("_dri.so") != std::string_view::npos || name.find("libgallium") != std::string_view::npos) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            }
            return 0;
        },
        &drivers);
    for (const auto& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// A hidden window with an OpenGL ES 2 context, as the window backend makes one.
class GLEntries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("gl", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        pinGLDriver();
    }
    static void TearDownTestSuite() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr);
        SDL_GL_MakeCurrent(window, context);
        call<"iiiiv">("wren_gl_viewport", 0, 0, kSize, kSize);
    }

    static std::array<uint8_t, 4> pixel(int x, int y) {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    static int32_t compile(int32_t type, const char* source) {
        int32_t shader = call<"ii">("wren_gl_create_shader", static_cast<int32_t>(type));
        call<"isv">("wren_gl_shader_source", shader, std::string(source));
        call<"iv">("wren_gl_compile_shader", shader);
        EXPECT_EQ(call<"iii">("wren_gl_get_shaderi", shader, static_cast<int32_t>(GL_COMPILE_STATUS)), GL_TRUE)
            << call<"io">("wren_gl_get_shader_info_log", shader).toString();
        return shader;
    }

    static inline SDL_Window* window = nullptr;
    static inline SDL_GLContext context = nullptr;
};

// Program memory recorded for the native layer for the length of a test.
template <class T>
struct Lent {
    explicit Lent(std::vector<T> v) : items(std::move(v)) { runtime::native::recordBlock(items.data(), items.size() * sizeof(T)); }
    ~Lent() { runtime::native::forgetBlock(items.data()); }
    [[nodiscard]] double at(size_t byteOffset = 0) const { return address(items.data()) + static_cast<double>(byteOffset); }
    std::vector<T> items;
};

TEST_F(GLEntries, ClearsTheWindowAndReadsItBack) {
    call<"ffffv">("wren_gl_clear_color", 0.0f, 0.5f, 1.0f, 1.0f);
    call<"iv">("wren_gl_clear", static_cast<int32_t>(GL_COLOR_BUFFER_BIT));
    auto p = pixel(10, 20);
    EXPECT_EQ(p[0], 0);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);

    Lent<GLint> viewport(std::vector<GLint>(4, -1));
    call<"idv">("wren_gl_get_integerv", static_cast<int32_t>(GL_VIEWPORT), viewport.at());
    EXPECT_EQ(viewport.items, (std::vector<GLint>{0, 0, kSize, kSize}));
    EXPECT_EQ(call<"ii">("wren_gl_get_integer", static_cast<int32_t>(GL_VIEWPORT)), 0);
    EXPECT_TRUE(call<"io">("wren_gl_get_string", static_cast<int32_t>(GL_VERSION)).toString().find("OpenGL ES") !=
                std::string::npos);
}

TEST_F(GLEntries, DrawsATexturedQuad) {
    int32_t vs = compile(GL_VERTEX_SHADER,
                         "attribute vec2 aPos; attribute vec2 aUV; varying vec2 vUV;"
                         "void main() { vUV = aUV; gl_Position = vec4(aPos, 0.0, 1.0); }");
    int32_t fs = compile(GL_FRAGMENT_SHADER,
                         "precision mediump float; varying vec2 vUV; uniform sampler2D uTex; uniform vec4 uTint;"
                         "void main() { gl_FragColor = texture2D(uTex, vUV) * uTint; }");
    int32_t program = call<"i">("wren_gl_create_program");
    call<"iiv">("wren_gl_attach_shader", program, vs);
    call<"iiv">("wren_gl_attach_shader", program, fs);
    call<"iisv">("wren_gl_bind_attrib_location", program, 0, std::string("aPos"));
    call<"iisv">("wren_gl_bind_attrib_location", program, 1, std::string("aUV"));
    call<"iv">("wren_gl_link_program", program);
    ASSERT_EQ(call<"iii">("wren_gl_get_programi", program, static_cast<int32_t>(GL_LINK_STATUS)), GL_TRUE)
        << call<"io">("wren_gl_get_program_info_log", program).toString();
    call<"iv">("wren_gl_use_program", program);
    EXPECT_EQ(call<"isi">("wren_gl_get_attrib_location", program, std::string("aUV")), 1);

    // Interleaved position and texture coordinate of the quad's corners, then its two triangles.
    Lent<float> vertices({-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1});
    Lent<uint16_t> indices({0, 1, 2, 0, 2, 3});
    int32_t vbo = call<"i">("wren_gl_create_buffer");
    int32_t ibo = call<"i">("wren_gl_create_buffer");
    call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ARRAY_BUFFER), vbo);
    call<"iidiv">("wren_gl_buffer_data", static_cast<int32_t>(GL_ARRAY_BUFFER), 64, vertices.at(), static_cast<int32_t>(GL_STATIC_DRAW));
    call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), ibo);
    call<"iidiv">("wren_gl_buffer_data", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), 12, indices.at(),
                  static_cast<int32_t>(GL_STATIC_DRAW));
    call<"iiibidv">("wren_gl_vertex_attrib_pointer", 0, 2, static_cast<int32_t>(GL_FLOAT), false, 16, 0.0);
    call<"iiibidv">("wren_gl_vertex_attrib_pointer", 1, 2, static_cast<int32_t>(GL_FLOAT), false, 16, 8.0);
    call<"iv">("wren_gl_enable_vertex_attrib_array", 0);
    call<"iv">("wren_gl_enable_vertex_attrib_array", 1);

    // 2x2 texels, bottom row red and green, top row blue and white.
    Lent<uint8_t> texels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    int32_t texture = call<"i">("wren_gl_create_texture");
    call<"iv">("wren_gl_active_texture", static_cast<int32_t>(GL_TEXTURE0));
    call<"iiv">("wren_gl_bind_texture", static_cast<int32_t>(GL_TEXTURE_2D), texture);
    for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        call<"iiiv">("wren_gl_tex_parameteri", static_cast<int32_t>(GL_TEXTURE_2D), static_cast<int32_t>(p), static_cast<int32_t>(GL_NEAREST));
    }
    call<"iiiiiiiidv">("wren_gl_tex_image_2d", static_cast<int32_t>(GL_TEXTURE_2D), 0, static_cast<int32_t>(GL_RGBA), 2, 2, 0,
                       static_cast<int32_t>(GL_RGBA), static_cast<int32_t>(GL_UNSIGNED_BYTE), texels.at());
    call<"iiv">("wren_gl_uniform1i", call<"isi">("wren_gl_get_uniform_location", program, std::string("uTex")), 0);
    Lent<float> tint({1.0f, 0.5f, 1.0f, 1.0f});
    call<"iidv">("wren_gl_uniform4fv", call<"isi">("wren_gl_get_uniform_location", program, std::string("uTint")), 1, tint.at());

    Value uniform = call<"iio">("wren_gl_get_active_uniform", program, 0);
    ASSERT_TRUE(uniform.isAnonymous());
    EXPECT_TRUE(uniform.field("name").toString() == "uTex" || uniform.field("name").toString() == "uTint");
    EXPECT_TRUE(call<"iio">("wren_gl_get_active_uniform", program, 7).isNull());

    call<"ffffv">("wren_gl_clear_color", 0.0f, 0.0f, 0.0f, 0.0f);
    call<"iv">("wren_gl_clear", static_cast<int32_t>(GL_COLOR_BUFFER_BIT));
    call<"iiidv">("wren_gl_draw_elements", static_cast<int32_t>(GL_TRIANGLES), 6, static_cast<int32_t>(GL_UNSIGNED_SHORT), 0.0);

    struct Case {
        int x, y;
        std::array<int, 4> rgba;
    };
    for (const Case& c : {Case{16, 16, {255, 0, 0, 255}}, Case{48, 16, {0, 128, 0, 255}}, Case{16, 48, {0, 0, 255, 255}},
                          Case{48, 48, {255, 128, 255, 255}}}) {
        auto p = pixel(c.x, c.y);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.rgba[i], 1) << "pixel " << c.x << "," << c.y << " channel " << i;
    }

    call<"iv">("wren_gl_disable_vertex_attrib_array", 0);
    call<"iv">("wren_gl_disable_vertex_attrib_array", 1);
    call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ARRAY_BUFFER), 0);
    call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), 0);
    call<"iv">("wren_gl_delete_buffer", vbo);
    call<"iv">("wren_gl_delete_buffer", ibo);
    call<"iv">("wren_gl_delete_texture", texture);
    call<"iv">("wren_gl_delete_shader", vs);
    call<"iv">("wren_gl_delete_shader", fs);
    call<"iv">("wren_gl_use_program", 0);
    call<"iv">("wren_gl_delete_program", program);
    EXPECT_FALSE(glIsBuffer(static_cast<GLuint>(vbo)));
    EXPECT_FALSE(glIsProgram(static_cast<GLuint>(program)));
}

TEST_F(GLEntries, RefusesMemoryThatDoesNotFit) {
    Lent<uint8_t> block(std::vector<uint8_t>(64, 0));
    uint8_t unregistered[64] = {};
    int32_t buffer = call<"i">("wren_gl_create_buffer");
    int32_t texture = call<"i">("wren_gl_create_texture");
    int32_t indexBuffer = call<"i">("wren_gl_create_buffer");
    call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ARRAY_BUFFER), buffer);
    call<"iiv">("wren_gl_bind_texture", static_cast<int32_t>(GL_TEXTURE_2D), texture);
    const auto arrayBuffer = static_cast<int32_t>(GL_ARRAY_BUFFER);
    const auto staticDraw = static_cast<int32_t>(GL_STATIC_DRAW);
    auto upload = [&](int32_t w, int32_t h, GLenum format, double at) {
        call<"iiiiiiiidv">("wren_gl_tex_image_2d", static_cast<int32_t>(GL_TEXTURE_2D), 0, static_cast<int32_t>(format), w, h, 0,
                           static_cast<int32_t>(format), static_cast<int32_t>(GL_UNSIGNED_BYTE), at);
    };

    struct Case {
        const char* what;
        bool fits;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"whole block", true, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 64, block.at(), staticDraw); }},
        {"no data allocates", true, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 4096, 0.0, staticDraw); }},
        {"one byte too many", false, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 65, block.at(), staticDraw); }},
        {"past the end from inside", false, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 32, block.at(40), staticDraw); }},
        {"unregistered memory", false, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 16, address(unregistered), staticDraw); }},
        {"fractional address", false, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 1, block.at() + 0.5, staticDraw); }},
        {"negative size", false, [&] { call<"iidiv">("wren_gl_buffer_data", arrayBuffer, -1, block.at(), staticDraw); }},
        {"4x4 RGBA texture", true, [&] { upload(4, 4, GL_RGBA, block.at()); }},
        {"5x4 RGBA texture", false, [&] { upload(5, 4, GL_RGBA, block.at()); }},
        // Rows of 9 bytes padded to 12; the last row is not padded: 12 * 4 + 9 = 57 bytes.
        {"3x5 RGB texture with row padding", true, [&] { upload(3, 5, GL_RGB, block.at()); }},
        {"3x6 RGB texture with row padding", false, [&] { upload(3, 6, GL_RGB, block.at()); }},
        {"four vec4 uniforms", true, [&] { call<"iidv">("wren_gl_uniform4fv", -1, 4, block.at()); }},
        {"five vec4 uniforms", false, [&] { call<"iidv">("wren_gl_uniform4fv", -1, 5, block.at()); }},
        {"two 4x4 matrices", false, [&] { call<"iibdv">("wren_gl_uniform_matrix4fv", -1, 2, false, block.at()); }},
        {"viewport at the block's end", false,
         [&] { call<"idv">("wren_gl_get_integerv", static_cast<int32_t>(GL_VIEWPORT), block.at(56)); }},
        {"viewport as floats", true, [&] { call<"idv">("wren_gl_get_floatv", static_cast<int32_t>(GL_VIEWPORT), block.at(48)); }},
        {"attribute data without a buffer", false,
         [&] {
             call<"iiv">("wren_gl_bind_buffer", arrayBuffer, 0);
             call<"iiibidv">("wren_gl_vertex_attrib_pointer", 0, 2, static_cast<int32_t>(GL_FLOAT), false, 0, block.at());
         }},
        {"indices beyond the bound index buffer", false,
         [&] {
             call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), indexBuffer);
             call<"iidiv">("wren_gl_buffer_data", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), 12, block.at(), staticDraw);
             struct Unbind {
                 ~Unbind() { call<"iiv">("wren_gl_bind_buffer", static_cast<int32_t>(GL_ELEMENT_ARRAY_BUFFER), 0); }
             } unbind;
             call<"iiidv">("wren_gl_draw_elements", static_cast<int32_t>(GL_TRIANGLES), 6, static_cast<int32_t>(GL_UNSIGNED_SHORT),
                           2.0);
         }},
        {"client indices beyond the block", false,
         [&] {
             call<"iiidv">("wren_gl_draw_elements", static_cast<int32_t>(GL_TRIANGLES), 33, static_cast<int32_t>(GL_UNSIGNED_SHORT),
                           block.at());
         }},
    };
    for (const Case& c : cases) {
        call<"iiv">("wren_gl_bind_buffer", arrayBuffer, buffer);
        call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 8, block.at(), staticDraw);
        if (c.fits) {
            EXPECT_NO_THROW(c.run()) << c.what;
        } else {
            EXPECT_THROW(c.run(), runtime::Exception) << c.what;
            GLint size = 0;
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
            glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
            EXPECT_EQ(size, 8) << c.what << ": a refused call must leave GL untouched";
        }
    }
    try {
        call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 65, block.at(), staticDraw);
    } catch (const runtime::Exception& e) {
        EXPECT_NE(e.message().find("wren_gl_buffer_data: 65 bytes"), std::string::npos) << e.message();
    }

    runtime::native::forgetBlock(block.items.data());
    EXPECT_THROW(call<"iidiv">("wren_gl_buffer_data", arrayBuffer, 16, block.at(), staticDraw), runtime::Exception);
    runtime::native::recordBlock(block.items.data(), block.items.size());

    call<"iiv">("wren_gl_bind_buffer", arrayBuffer, 0);
    call<"iv">("wren_gl_delete_buffer", buffer);
    call<"iv">("wren_gl_delete_buffer", indexBuffer);
    call<"iv">("wren_gl_delete_texture", texture);
}

TEST_F(GLEntries, ObjectRegistryYieldsTheHandleThatWasRegistered) {
    constexpr int32_t kTexture = 4, kBuffer = 3;
    Value first = Value::object();
    Value second = Value::object();
    int32_t name = call<"i">("wren_gl_create_texture");

    Value registration = call<"iioo">("wren_gl_object_register", name, kTexture, first);
    EXPECT_TRUE(registration.isObject());
    EXPECT_TRUE(call<"iio">("wren_gl_object_from_id", name, kTexture) == first);
    EXPECT_TRUE(call<"iio">("wren_gl_object_from_id", name, kBuffer).isNull()) << "kinds are kept apart";
    EXPECT_TRUE(call<"iioo">("wren_gl_object_register", 0, kTexture, second).isNull()) << "name 0 is no object";

    // A second handle for the same name and kind takes the first one's place.
    call<"iioo">("wren_gl_object_register", name, kTexture, second);
    EXPECT_TRUE(call<"iio">("wren_gl_object_from_id", name, kTexture) == second);
    call<"ov">("wren_gl_object_deregister", first);
    EXPECT_TRUE(call<"iio">("wren_gl_object_from_id", name, kTexture) == second) << "a replaced handle no longer owns the entry";

    call<"ov">("wren_gl_object_deregister", second);
    EXPECT_TRUE(call<"iio">("wren_gl_object_from_id", name, kTexture).isNull());
    call<"ov">("wren_gl_object_deregister", Value());
    call<"iv">("wren_gl_delete_texture", name);
}

// The context is ES 3.1 or later, where a program parameter can be several values: the entry
// answers the first and GL writes the rest into room of the entry's own.
TEST_F(GLEntries, ProgramParameterOfSeveralValuesAnswersTheFirst) {
    constexpr int32_t kComputeShader = 0x91B9, kWorkGroupSize = 0x8267;
    const std::string version = call<"io">("wren_gl_get_string", static_cast<int32_t>(GL_VERSION)).toString();
    ASSERT_NE(version.find("OpenGL ES 3."), std::string::npos) << version;
    ASSERT_GE(version[12], '1') << version;
    const int32_t shader = compile(kComputeShader, "#version 310 es\nlayout(local_size_x = 7, local_size_y = 5) in;\nvoid main() {}\n");
    const int32_t program = call<"i">("wren_gl_create_program");
    call<"iiv">("wren_gl_attach_shader", program, shader);
    call<"iv">("wren_gl_link_program", program);
    ASSERT_EQ(call<"iii">("wren_gl_get_programi", program, static_cast<int32_t>(GL_LINK_STATUS)), GL_TRUE)
        << call<"io">("wren_gl_get_program_info_log", program).toString();
    EXPECT_EQ(call<"iii">("wren_gl_get_programi", program, kWorkGroupSize), 7);
    call<"iv">("wren_gl_delete_program", program);
    call<"iv">("wren_gl_delete_shader", shader);
}

}  // namespace
