#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../app/ShellFixture.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeOpenGLRenderContext.h"
#include "wren/graphics/RenderContext.h"
#include "wren/graphics/_WebGL2RenderContext/WebGL2RenderContext_Impl_.h"
#include "wren/graphics/_WebGLRenderContext/WebGLRenderContext_Impl_.h"
#include "wren/utils/DataPointer.h"

using wren::_internal::backend::native::NativeCFFI;
using wren::graphics::_WebGL2RenderContext::WebGL2RenderContext_Impl_;
using wren::graphics::_WebGLRenderContext::WebGLRenderContext_Impl_;

namespace {

struct Call {
    int32_t a, b;
    bool transpose;
    double address;
};
std::vector<Call> calls;

void recordBufferData(int32_t target, int32_t size, double address, int32_t) { calls.push_back({target, size, false, address}); }
void recordMatrix(int32_t location, int32_t count, bool transpose, double address) {
    calls.push_back({location, count, transpose, address});
}

}  // namespace

// The forwarders make exactly one native call each, with the size or count of the view and the
// address of its storage; the native slots are swapped for recorders here.
TEST_F(ShellTest, UploadsPassSizeCountAndTheViewsAddress) {
    auto window = open(record({{"width", 16}, {"height", 16}}));
    auto gl = window->context->gl;
    ASSERT_TRUE(gl);
    const auto saved = std::vector{std::pair{"wren_gl_buffer_data", NativeCFFI::getSlot_("wren_gl_buffer_data")},
                                   std::pair{"wren_gl_uniform_matrix2fv", NativeCFFI::getSlot_("wren_gl_uniform_matrix2fv")},
                                   std::pair{"wren_gl_uniform_matrix3fv", NativeCFFI::getSlot_("wren_gl_uniform_matrix3fv")},
                                   std::pair{"wren_gl_uniform_matrix4fv", NativeCFFI::getSlot_("wren_gl_uniform_matrix4fv")}};
    NativeCFFI::setSlot_("wren_gl_buffer_data", reinterpret_cast<runtime::native::AnyFunction>(&recordBufferData));
    for (const char* name : {"wren_gl_uniform_matrix2fv", "wren_gl_uniform_matrix3fv", "wren_gl_uniform_matrix4fv"})
        NativeCFFI::setSlot_(name, reinterpret_cast<runtime::native::AnyFunction>(&recordMatrix));
    calls.clear();

    using wren::utils::ArrayBufferView;
    auto floats = [](int32_t n) { return ArrayBufferView::_new(n, ArrayBufferView::Float32); };
    auto v32 = floats(32), v20 = floats(20), v6 = floats(6);
    const double address32 = wren::utils::DataPointer::fromArrayBufferView(v32).toFloat();

    WebGLRenderContext_Impl_::bufferData(gl, 0x8892, v32, 0x88E4);
    WebGLRenderContext_Impl_::bufferData(gl, 0x8892, nullptr, 0x88E4);
    WebGLRenderContext_Impl_::uniformMatrix4fv(gl, 5, true, v32);
    WebGLRenderContext_Impl_::uniformMatrix3fv(gl, 5, false, v20);
    WebGLRenderContext_Impl_::uniformMatrix2fv(gl, 5, false, v6);
    WebGL2RenderContext_Impl_::uniformMatrix4fv(gl, 6, false, v32, std::nullopt, 1);
    WebGL2RenderContext_Impl_::uniformMatrix4fv(gl, 6, false, v32, 64, 9);  // an offset never runs past the view
    WebGL2RenderContext_Impl_::bufferData(gl, 0x8892, v32, 0x88E4, 16);
    // The same forwarders by name, as the display layer reaches them.
    using runtime::Value;
    const auto& webgl = *runtime::ClassInfo::forName("wren.graphics._WebGLRenderContext.WebGLRenderContext_Impl_");
    const auto& webgl2 = *runtime::ClassInfo::forName("wren.graphics._WebGL2RenderContext.WebGL2RenderContext_Impl_");
    webgl.getStatic("uniformMatrix2fv").call(std::vector<Value>{Value(gl), Value(7), Value(true), Value(v6)});
    webgl2.getStatic("bufferData")
        .call(std::vector<Value>{Value(gl), Value(0x8892), Value(v32), Value(0x88E4), Value(16)});
    EXPECT_EQ(webgl.getStatic("fromWebGL2RenderContext").call(std::vector<Value>{Value(gl)}), Value(gl));
    EXPECT_FALSE(webgl2.getStatic("__tempPointer").isNull());

    for (const auto& [name, fn] : saved) NativeCFFI::setSlot_(name, fn);
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].b, 128);
    EXPECT_EQ(calls[0].address, address32);
    EXPECT_EQ(calls[1].b, 0);
    EXPECT_EQ(calls[1].address, 0);
    EXPECT_EQ(calls[2].b, 2);
    EXPECT_TRUE(calls[2].transpose);
    EXPECT_EQ(calls[3].b, 2);
    EXPECT_EQ(calls[4].b, 1);
    EXPECT_EQ(calls[5].b, 1);
    EXPECT_EQ(calls[6].b, 1);
    EXPECT_EQ(calls[6].address, address32 + 64);
    EXPECT_EQ(calls[7].b, 112);
    EXPECT_EQ(calls[7].address, address32 + 16);
    EXPECT_EQ(calls[8].a, 7);
    EXPECT_EQ(calls[8].b, 1);
    EXPECT_TRUE(calls[8].transpose);
    EXPECT_EQ(calls[9].b, 112);
    EXPECT_EQ(calls[9].address, address32 + 16);
}
