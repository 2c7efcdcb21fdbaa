#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EntrySlots.h"
#include "NativeEntryCall.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NativeEntry.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/opengl/GLObject.h"
#include "wren/graphics/opengl/_GLProgram/GLProgram_Impl_.h"
#include "wren/utils/DataPointer.h"
#include "wren/utils/Float32Array.h"
#include "wren/utils/Int32Array.h"
#include "wren/utils/UInt32Array.h"
#include "wren/utils/UInt8Array.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using wren::_internal::backend::native::NativeCFFI;
using wren::_internal::backend::native::NativeOpenGLRenderContext;
using wren::graphics::opengl::GLObject;
using Context = NativeOpenGLRenderContext;
using wren::utils::DataPointer;

namespace {

// Window creation flags: hardware context with depth, stencil and 32-bit colour, hidden.
constexpr int32_t kHardwareHiddenWindow = 0x8 | 0x200 | 0x400 | 0x1000 | 0x10000;
constexpr int kSize = 32;

// A stand-in for the driver's string entry, for strings no driver here reports.
std::optional<std::string> gFakeString;
int gExtensionRequests = 0;
Value fakeGetString(int32_t) { return gFakeString ? Value(*gFakeString) : Value(); }
Value countingGetExtension(const std::string&) {
    ++gExtensionRequests;
    return Value(true);
}

class FakeStrings {
public:
    explicit FakeStrings(std::optional<std::string> text) {
        gFakeString = std::move(text);
        saved_ = NativeCFFI::getSlot_("wren_gl_get_string");
        NativeCFFI::setSlot_("wren_gl_get_string", reinterpret_cast<runtime::native::AnyFunction>(&fakeGetString));
    }
    ~FakeStrings() { NativeCFFI::setSlot_("wren_gl_get_string", saved_); }
    FakeStrings(const FakeStrings&) = delete;
    FakeStrings& operator=(const FakeStrings&) = delete;

private:
    runtime::native::AnyFunction saved_ = nullptr;
};

// Binds every slot that an entry point registered in this process serves (the native layer is
// linked into the test), without loading a library for the rest.
void bindInProcessSlots() {
    for (const auto& slot : NativeCFFI::slots_()) {
        const runtime::native::Entry* entry = runtime::native::findEntry(slot.name);
        if (entry && entry->signature == slot.signature) NativeCFFI::setSlot_(slot.name, entry->function);
    }
}

// The extension caches live for the process; a test that checks how they fill starts them afresh.
void resetExtensionCaches() {
    Context::__supportedExtensions = nullptr;
    Context::__extensionObjects = nullptr;
}

const char* kVertexShader = R"(
attribute vec2 aPosition;
uniform vec4 uColor;
varying vec4 vColor;
void main() {
    vColor = uColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
})";
const char* kFragmentShader = R"(
precision mediump float;
varying vec4 vColor;
void main() { gl_FragColor = vColor; })";

// Counts the calls that reach the driver's sizing entries in place of the driver.
int gSizedCalls = 0;
void sized3(int32_t, int32_t, int32_t) { ++gSizedCalls; }
void sized4(int32_t, int32_t, int32_t, int32_t) { ++gSizedCalls; }
void sizedData(int32_t, int32_t, double, int32_t) { ++gSizedCalls; }
void sizedElements(int32_t, int32_t, int32_t, double) { ++gSizedCalls; }
void sizedImage(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, double) { ++gSizedCalls; }

}  // namespace

// The driver keeps storage or runs its vertex loop for each count and size a caller by name
// gives: each meets its limit, a picture's sides each on their own, before the driver is called.
TEST(RenderContextLimits, SizesByNamePastTheirLimitsNeverReachTheDriver) {
    bindInProcessSlots();
    const FakeStrings version(std::string("OpenGL ES 2.0"));
    testsupport::EntrySlots slots;
    slots.replace("wren_gl_draw_arrays", &sized3);
    slots.replace("wren_gl_draw_elements", &sizedElements);
    slots.replace("wren_gl_buffer_data", &sizedData);
    slots.replace("wren_gl_renderbuffer_storage", &sized4);
    slots.replace("wren_gl_tex_image_2d", &sizedImage);
    const Value gl(runtime::ClassInfo::forName("wren._internal.backend.native.NativeOpenGLRenderContext")->create({}));
    const auto call = [&](const char* name, std::vector<Value> args) {
        runtime::Object& o = *gl.asObject();
        return (*o.getClass()->method(o, name).asFunction())(args);
    };
    const Value huge(INT32_MAX);
    const Value none(0);
    const Value side(16384);
    const struct {
        const char* name;
        const char* method;
        std::vector<Value> args;
    } refused[] = {
        {"vertices", "drawArrays", {Value(4), none, huge}},
        {"indices", "drawElements", {Value(4), huge, Value(0x1403), none}},
        {"buffer bytes", "bufferData", {Value(0x8892), huge, none, Value(0x88E4)}},
        {"texture width, no height", "texImage2D", {Value(0x0DE1), none, Value(0x1908), huge, none, none, Value(0x1908), Value(0x1401), none}},
        {"texture pixels", "texImage2D", {Value(0x0DE1), none, Value(0x1908), side, side, none, Value(0x1908), Value(0x1401), none}},
        {"renderbuffer height, no width", "renderbufferStorage", {Value(0x8D41), Value(0x8056), none, huge}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)call(c.method, c.args), runtime::Exception);
    }
    EXPECT_EQ(gSizedCalls, 0);
    (void)call("drawArrays", {Value(4), none, Value(3)});
    (void)call("texImage2D", {Value(0x0DE1), none, Value(0x1908), Value(8), Value(8), none, Value(0x1908), Value(0x1401), none});
    EXPECT_EQ(gSizedCalls, 2);
}

// Made-up version strings need no window: the constructor's only native call is the version read.
TEST(RenderContextVersion, TypeAndVersionFromTheVersionString) {
    bindInProcessSlots();
    struct Case {
        std::optional<std::string> text;
        const char* type;
        double version;
    } cases[] = {
        {"4.6.0 NVIDIA 536.23", "opengl", 4.6},
        {"OpenGL ES 3.2 build 1.13", "opengles", 3.2},
        {"OpenGL ES 2.0 (ANGLE 2.1.0)", "opengles", 2.0},
        {"OpenGL ES 3.2 Mesa 24.2.8-1", "opengles", 3.2},
        {"3.30 Mesa 21.0", "opengl", 3.3},
        {"10.25", "opengl", 10.2},
        {"4", "opengl", 4.0},
        {"4.", "opengl", 4.0},
        {"opengl es 3.0", "opengl", 3.0},
        {"", "opengl", 2.0},
        {"no digits here", "opengl", 2.0},
        {"OpenGL ES", "opengles", 2.0},
        {std::nullopt, "opengl", 2.0},
    };
    for (const auto& c : cases) {
        FakeStrings fake(c.text);
        auto context = make<Context>();
        EXPECT_EQ(context->type, c.type) << c.text.value_or("<null>");
        EXPECT_EQ(context->version, c.version) << c.text.value_or("<null>");
    }
}

TEST(RenderContextVersion, ContextsAreNumberedAndShareOneExtensionTable) {
    bindInProcessSlots();
    FakeStrings fake(std::string("OpenGL ES 3.0"));
    const int32_t next = Context::__lastContextID;
    auto first = make<Context>();
    auto second = make<Context>();
    EXPECT_EQ(first->__contextID, next);
    EXPECT_EQ(second->__contextID, next + 1);
    EXPECT_EQ(Context::__lastContextID, next + 2);
    EXPECT_TRUE(first->__initialized);
    EXPECT_EQ(Context::__extensionObjectConstructors->size(), 106u);
    const Value before = Context::__extensionObjectConstructors->get("KHR_debug");
    first->__initialize();
    EXPECT_EQ(Context::__extensionObjectConstructors->get("KHR_debug"), before) << "a second __initialize changes nothing";
    EXPECT_EQ(Context::__extensionObjectConstructors->get("KHR_debug").call().toString(), "KHR_debug");

    // Reflection: fields in declaration order, constants included, and the statics by name.
    const Value object(first);
    const auto fields = object.fieldNames();
    ASSERT_EQ(fields.size(), 89u + 2u + 10u);  // constants, type and version, the underscored state
    EXPECT_EQ(fields.front(), "DEPTH_BUFFER_BIT");
    EXPECT_EQ(fields[88], "DEPTH24_STENCIL8");
    EXPECT_EQ(fields[89], "type");
    EXPECT_EQ(fields.back(), "__textureCubeMapBinding");
    EXPECT_EQ(object.field("DEPTH_STENCIL_ATTACHMENT").toInt32(), 0x821A);
    EXPECT_EQ(object.field("BLEND").toInt32(), 0x0BE2);
    const Value cls(object.classOf());
    EXPECT_EQ(cls.field("__lastContextID").toInt32(), next + 2);
    EXPECT_TRUE(Value(runtime::ClassInfo::forName("wren._internal.backend.native.NativeOpenGLRenderContext")).isClass());
    // No handle names no object; an argument that is not a handle is refused, not taken as none.
    EXPECT_EQ(object.field("__getObjectID").call(std::array{Value()}), Value(0));
    EXPECT_THROW((void)object.field("__getObjectID").call(std::array{Value("not a handle")}), runtime::Exception);
}

TEST(RenderContextExtensions, SupportedListSplitsTheDriverStringAtEverySpace) {
    bindInProcessSlots();
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> names;
    } cases[] = {
        {"GL_EXT_bgra GL_OES_texture_npot WGL_EXT_swap_control", {"EXT_bgra", "OES_texture_npot", "WGL_EXT_swap_control"}},
        {"GL_EXT_bgra  GL_KHR_debug ", {"EXT_bgra", "", "KHR_debug", ""}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        resetExtensionCaches();
        FakeStrings fake(c.text);
        auto context = make<Context>();
        Ref<runtime::Array> names = context->getSupportedExtensions();
        std::vector<std::string> got;
        for (const Value& v : names->items) got.push_back(v.toString());
        EXPECT_EQ(got, c.names) << c.text.value_or("<null>");
        EXPECT_EQ(context->getSupportedExtensions().get(), names.get()) << "the cached array itself";
    }
    EXPECT_EQ(make<Context>()->getExtension("EXT_bgra"), nullptr) << "no extension string, no objects";
}

TEST(RenderContextExtensions, ObjectsOnlyForReportedKnownNamesMadeOnce) {
    bindInProcessSlots();
    resetExtensionCaches();
    FakeStrings fake(std::string("GL_EXT_bgra GL_OES_texture_3D WGL_EXT_swap_control"));
    const auto savedGetExtension = NativeCFFI::getSlot_("wren_gl_get_extension");
    NativeCFFI::setSlot_("wren_gl_get_extension", reinterpret_cast<runtime::native::AnyFunction>(&countingGetExtension));
    gExtensionRequests = 0;
    auto context = make<Context>();
    Ref<runtime::Object> bgra = context->getExtension("EXT_bgra");
    ASSERT_NE(bgra, nullptr);
    EXPECT_EQ(Value(bgra).toString(), "EXT_bgra");
    EXPECT_EQ(make<Context>()->getExtension("EXT_bgra"), bgra) << "shared by every context";
    EXPECT_EQ(gExtensionRequests, 1);
    Value(context->getExtension("OES_texture_3D")).setField("TEXTURE_3D_OES", 7);
    EXPECT_EQ(Value(context->getExtension("OES_texture_3D")).field("TEXTURE_3D_OES"), Value(7));
    for (const char* refused : {"GL_EXT_bgra", "WGL_EXT_swap_control", "OES_vertex_array_object", "ext_bgra"}) {
        EXPECT_EQ(context->getExtension(refused), nullptr) << refused;
    }
    EXPECT_EQ(gExtensionRequests, 2);
    NativeCFFI::setSlot_("wren_gl_get_extension", savedGetExtension);
}

// ---- On a real context: a hidden window with an OpenGL ES context on the software rasteriser.
class LiveRenderContext : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bindInProcessSlots();
        // Held for the whole process: closing the window would unload the GL driver before exit.
        if (!window) {
            application = new Value(NativeCFFI::wren_application_create());
            window = new Value(NativeCFFI::wren_window_create(*application, kSize, kSize, kHardwareHiddenWindow, "gl"));
        }
        ASSERT_EQ(NativeCFFI::wren_window_get_context_type(*window).toString(), "opengl");
    }
    void SetUp() override {
        NativeCFFI::wren_window_context_make_current(*window);
        gl = make<Context>();
        gl->viewport(0, 0, kSize, kSize);
    }
    // The context is shared by every test of the program: what one binds, the next must not see.
    void TearDown() override {
        NativeCFFI::wren_gl_use_program(0);
        NativeCFFI::wren_gl_bind_buffer(0x8892, 0);  // ARRAY_BUFFER
        NativeCFFI::wren_gl_bind_buffer(0x8893, 0);  // ELEMENT_ARRAY_BUFFER
        NativeCFFI::wren_gl_bind_framebuffer(0x8D40, 0);
        NativeCFFI::wren_gl_bind_renderbuffer(0x8D41, 0);
        NativeCFFI::wren_gl_bind_texture(0x0DE1, 0);  // TEXTURE_2D
    }

    Context::Handle compile(int32_t shaderType, const char* source) {
        auto shader = gl->createShader(shaderType);
        gl->shaderSource(shader, source);
        gl->compileShader(shader);
        EXPECT_EQ(gl->getShaderParameter(shader, gl->COMPILE_STATUS), Value(1)) << gl->getShaderInfoLog(shader).value_or("");
        return shader;
    }
    Context::Handle linkedProgram() {
        auto program = gl->createProgram();
        gl->attachShader(program, compile(gl->VERTEX_SHADER, kVertexShader));
        gl->attachShader(program, compile(gl->FRAGMENT_SHADER, kFragmentShader));
        gl->bindAttribLocation(program, 0, "aPosition");
        gl->linkProgram(program);
        EXPECT_EQ(gl->getProgramParameter(program, gl->LINK_STATUS), Value(1)) << gl->getProgramInfoLog(program).value_or("");
        return program;
    }
    static std::array<uint8_t, 4> pixel(int x, int y) {
        auto out = make<wren::utils::UInt8Array>(4);
        testsupport::nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(x, y, 1, 1, 0x1908, 0x1401,
                                                                   DataPointer::fromArrayBufferView(out).toFloat());
        return {static_cast<uint8_t>(out->get(0)), static_cast<uint8_t>(out->get(1)), static_cast<uint8_t>(out->get(2)),
                static_cast<uint8_t>(out->get(3))};
    }

    static inline Value* application = nullptr;
    static inline Value* window = nullptr;
    Ref<Context> gl;
};

TEST_F(LiveRenderContext, MesaReportsOpenGLES) {
    EXPECT_EQ(gl->type, "opengles");
    EXPECT_GE(gl->version, 3.0);
    const std::string text = gl->getParameter(gl->VERSION).toString();
    EXPECT_EQ(text.find("OpenGL ES"), 0u) << text;
    EXPECT_TRUE(gl->getParameter(gl->RENDERER).isString());
    EXPECT_TRUE(gl->getParameter(gl->SHADING_LANGUAGE_VERSION).isString());
}

TEST_F(LiveRenderContext, CompiledProgramDrawsATriangleThatReadsBack) {
    auto program = linkedProgram();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program->refs, nullptr);
    EXPECT_EQ(program->refs->items.size(), 2u);

    // A triangle over the left half of the window; the right half keeps the clear colour.
    const double corners[] = {-1.0, -1.0, 0.0, -1.0, -1.0, 1.0};
    auto vertices = make<wren::utils::Float32Array>(std::span<const double>(corners));
    auto buffer = gl->createBuffer();
    gl->bindBuffer(gl->ARRAY_BUFFER, buffer);
    gl->bufferData(gl->ARRAY_BUFFER, vertices->byteLength, DataPointer::fromArrayBufferView(vertices), gl->STATIC_DRAW);
    gl->clearColor(0.0, 0.0, 1.0, 1.0);
    gl->clear(gl->COLOR_BUFFER_BIT);
    gl->useProgram(program);
    gl->uniform4f(gl->getUniformLocation(program, "uColor"), 1.0, 0.0, 0.0, 1.0);
    gl->enableVertexAttribArray(0);
    gl->vertexAttribPointer(0, 2, gl->FLOAT, false, 0, DataPointer::fromInt(0));
    gl->drawArrays(gl->TRIANGLES, 0, 3);

    EXPECT_EQ(pixel(2, 2), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kSize - 2, kSize - 2), (std::array<uint8_t, 4>{0, 0, 255, 255}));

    EXPECT_EQ(gl->getAttribLocation(program, "aPosition"), 0);
    EXPECT_EQ(gl->getUniformLocation(program, "missing"), -1);
    EXPECT_EQ(gl->getProgrami(program, gl->ACTIVE_UNIFORMS), Value(1));
    Value uniform = gl->getActiveUniform(program, 0);
    EXPECT_EQ(uniform.field("name").toString(), "uColor");
    EXPECT_EQ(uniform.field("size"), Value(1));
    EXPECT_EQ(uniform.field("type"), Value(0x8B52));  // FLOAT_VEC4
}

TEST_F(LiveRenderContext, CurrentProgramQueryGivesTheHandleInUse) {
    EXPECT_TRUE(gl->getParameter(0x8B8D).isNull()) << "no program in use";
    auto program = linkedProgram();
    const Value byName = Value(gl).field("useProgram");
    byName.call(std::array{Value(program)});
    EXPECT_EQ(gl->__currentProgram, program);
    EXPECT_EQ(gl->getParameter(0x8B8D).asObject(), program);
    EXPECT_EQ(wren::graphics::opengl::_GLProgram::GLProgram_Impl_::fromInt(program->id), program);
    EXPECT_EQ(wren::graphics::opengl::_GLProgram::GLProgram_Impl_::fromInt(0), nullptr);
}

TEST_F(LiveRenderContext, BindOperationsKeepTheirRecordUntilTheContextIsLost) {
    auto a = gl->createBuffer();
    auto e = gl->createBuffer();
    gl->bindBuffer(gl->ARRAY_BUFFER, a);
    gl->bindBuffer(gl->ELEMENT_ARRAY_BUFFER, e);
    gl->bindBuffer(0x8CA8, nullptr);  // another target leaves both records
    EXPECT_EQ(gl->__arrayBufferBinding, a);
    EXPECT_EQ(gl->__elementBufferBinding, e);
    EXPECT_EQ(gl->getParameter(0x8894).asObject(), a) << "GL answers with the handle that created the name";
    EXPECT_EQ(gl->getParameter(0x8895).asObject(), e);
    gl->bindBuffer(gl->ARRAY_BUFFER, nullptr);
    EXPECT_EQ(gl->__arrayBufferBinding, nullptr);
    EXPECT_TRUE(gl->getParameter(0x8894).isNull());

    auto t2d = gl->createTexture();
    auto cube = gl->createTexture();
    gl->bindTexture(gl->TEXTURE_2D, t2d);
    gl->bindTexture(gl->TEXTURE_CUBE_MAP, cube);
    EXPECT_EQ(gl->__texture2DBinding, t2d);
    EXPECT_EQ(gl->__textureCubeMapBinding, cube);
    EXPECT_EQ(gl->getParameter(0x8069).asObject(), t2d);
    EXPECT_EQ(gl->getParameter(0x8514).asObject(), cube);

    auto fb = gl->createFramebuffer();
    auto rb = gl->createRenderbuffer();
    gl->bindFramebuffer(0x8CA9, fb);  // any target is recorded
    gl->bindRenderbuffer(gl->RENDERBUFFER, rb);
    EXPECT_EQ(gl->__framebufferBinding, fb);
    EXPECT_EQ(gl->__renderbufferBinding, rb);
    EXPECT_EQ(gl->getParameter(0x8CA7).asObject(), rb);
    gl->renderbufferStorage(gl->RENDERBUFFER, 0x8056 /* RGBA4 */, kSize, kSize);
    gl->bindFramebuffer(gl->FRAMEBUFFER, fb);
    gl->framebufferRenderbuffer(gl->FRAMEBUFFER, gl->COLOR_ATTACHMENT0, gl->RENDERBUFFER, rb);
    EXPECT_EQ(gl->checkFramebufferStatus(gl->FRAMEBUFFER), gl->FRAMEBUFFER_COMPLETE);
    EXPECT_EQ(gl->getParameter(0x8CA6).asObject(), fb);
    gl->bindFramebuffer(gl->FRAMEBUFFER, nullptr);

    const int32_t id = gl->__contextID;
    gl->__contextLost();
    EXPECT_TRUE(gl->__isContextLost);
    for (const char* field : {"__arrayBufferBinding", "__elementBufferBinding", "__currentProgram", "__framebufferBinding",
                              "__renderbufferBinding", "__texture2DBinding", "__textureCubeMapBinding"}) {
        EXPECT_TRUE(Value(gl).field(field).isNull()) << field;
    }
    EXPECT_EQ(gl->__contextID, id);
    EXPECT_EQ(gl->type, "opengles");
    EXPECT_TRUE(gl->__initialized);
    EXPECT_EQ(gl->BLEND, 0x0BE2);
}

TEST_F(LiveRenderContext, AttachedShadersAreHeldOnceAndNullsPassNameZero) {
    auto program = gl->createProgram();
    auto shader = compile(gl->VERTEX_SHADER, kVertexShader);
    gl->attachShader(program, shader);
    gl->attachShader(program, shader);
    ASSERT_NE(program->refs, nullptr);
    EXPECT_EQ(program->refs->items.size(), 1u);
    gl->attachShader(program, nullptr);
    gl->attachShader(nullptr, shader);
    EXPECT_EQ(program->refs->items.size(), 1u);
    EXPECT_EQ(gl->createShader(0x1234), nullptr) << "a type GL rejects gives no handle";
    EXPECT_EQ(Context::__getObjectID(nullptr), 0);
}

// A deleted handle gives up its name: GL may hand the name out again, and the stale handle must
// not reach the new object.
TEST_F(LiveRenderContext, DeletedHandlesLeaveTheRegistryAndRetireTheirName) {
    struct Case {
        const char* what;
        int32_t kind;
        Context::Handle (Context::*create)();
        void (Context::*remove)(const Context::Handle&);
    } cases[] = {
        {"buffer", GLObject::kBuffer, &Context::createBuffer, &Context::deleteBuffer},
        {"texture", GLObject::kTexture, &Context::createTexture, &Context::deleteTexture},
        {"framebuffer", GLObject::kFramebuffer, &Context::createFramebuffer, &Context::deleteFramebuffer},
        {"renderbuffer", GLObject::kRenderbuffer, &Context::createRenderbuffer, &Context::deleteRenderbuffer},
        {"program", GLObject::kProgram, &Context::createProgram, &Context::deleteProgram},
    };
    for (const auto& c : cases) {
        Context::Handle handle = ((*gl).*c.create)();
        ASSERT_NE(handle, nullptr) << c.what;
        const int32_t name = handle->id;
        EXPECT_EQ(GLObject::fromInt(c.kind, name), handle) << c.what;
        ((*gl).*c.remove)(handle);
        EXPECT_EQ(handle->id, 0) << c.what;
        Context::Handle again = GLObject::fromInt(c.kind, name);
        EXPECT_NE(again, handle) << c.what << ": the registry forgot the deleted handle";
        ((*gl).*c.remove)(handle);  // deleting twice reaches only name 0
    }
    auto shader = gl->createShader(gl->FRAGMENT_SHADER);
    const int32_t name = shader->id;
    gl->deleteShader(shader);
    EXPECT_EQ(shader->id, 0);
    EXPECT_NE(GLObject::fromInt(GLObject::kShader, name), shader);
    gl->deleteTexture(nullptr);
}

TEST_F(LiveRenderContext, ParameterResultsTakeTheShapeOfTheirEnumerant) {
    Value viewport = gl->getParameter(0x0BA2);
    auto view = viewport.as<wren::utils::Int32Array>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->length, 4);
    EXPECT_EQ(view->get(2), kSize);
    EXPECT_EQ(view->get(3), kSize);
    EXPECT_NE(gl->getParameter(0x0BA2).asObject(), viewport.asObject()) << "a new view per call";

    gl->clearColor(0.25, 0.5, 0.75, 1.0);
    auto clear = gl->getParameter(0x0C22).as<wren::utils::Float32Array>();
    ASSERT_NE(clear, nullptr);
    EXPECT_FLOAT_EQ(clear->get(1), 0.5f);
    EXPECT_EQ(gl->getParameter(0x0D3A).as<wren::utils::Int32Array>()->length, 2);
    EXPECT_EQ(gl->getParameter(0x846E).as<wren::utils::Float32Array>()->length, 2);

    auto into = make<wren::utils::Int32Array>(4);
    gl->getIntegerv(0x0BA2, DataPointer::fromArrayBufferView(into));
    EXPECT_EQ(into->get(2), kSize);

    gl->colorMask(true, false, true, false);
    Value mask = gl->getParameter(0x0C23);
    ASSERT_TRUE(mask.isArray());
    EXPECT_EQ(mask.toString(), "[true,false,true,false]");
    gl->colorMask(true, true, true, true);

    const int32_t formats = gl->getInteger(0x86A2);
    auto compressed = gl->getParameter(0x86A3).as<wren::utils::ArrayBufferView>();
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->length, formats);
    EXPECT_EQ(compressed->type, wren::utils::ArrayBufferView::UInt32);

    gl->enable(gl->DEPTH_TEST);
    EXPECT_EQ(gl->getParameter(0x0B71), Value(true));
    gl->disable(gl->DEPTH_TEST);
    EXPECT_EQ(gl->getParameter(0x0B71), Value(false));
    gl->clearDepthf(0.5);
    EXPECT_TRUE(gl->getParameter(0x0B73).isFloat());
    EXPECT_EQ(gl->getParameter(0x0B73).toFloat(), 0.5);
    Value maxTexture = gl->getParameter(gl->MAX_TEXTURE_SIZE);
    EXPECT_TRUE(maxTexture.isInt());
    EXPECT_GE(maxTexture.toInt32(), 2048);
    EXPECT_EQ(gl->getInteger(gl->MAX_TEXTURE_SIZE), maxTexture.toInt32());
}

TEST_F(LiveRenderContext, ExtensionsComeFromTheLiveContext) {
    resetExtensionCaches();
    const std::string reported = gl->getString(0x1F03).value_or("");
    Ref<runtime::Array> names = gl->getSupportedExtensions();
    ASSERT_FALSE(names->items.empty());
    EXPECT_EQ(reported.find(names->items.front().toString()), 3u) << "the first name without its GL_";
    int handedOut = 0;
    for (const Value& v : names->items) {
        const std::string name = v.toString();
        EXPECT_FALSE(name.starts_with("GL_")) << name;
        Ref<runtime::Object> object = gl->getExtension(name);
        if (!Context::__extensionObjectConstructors->has(name)) {
            EXPECT_EQ(object, nullptr) << name;
            continue;
        }
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(Value(object).classOf()->name(), "wren.graphics.opengl.ext." + name);
        EXPECT_EQ(gl->getExtension(name), object);
        ++handedOut;
    }
    EXPECT_GT(handedOut, 0) << reported;
}
