// A real GL ES context (offscreen SDL window on Mesa) with a 3D context over it and a back buffer
// of kSize × kSize, for tests that draw and read pixels back. Also counts texture uploads and
// program links by swapping the two native entries for counting forwarders.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "../wren/app/ShellFixture.h"
#include "NativeEntryCall.h"
#include "heron/display3D/Context3D.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/ArrayBufferView.h"
#include "wren/utils/DataPointer.h"

namespace testsupport {

class GLContextFixture : public ShellTest {
public:
    static constexpr int32_t kSize = 64;
    using CFFI = wren::_internal::backend::native::NativeCFFI;

protected:
    void SetUp() override {
        ShellTest::SetUp();
        window = open(record({{"width", kSize}, {"height", kSize}}));
        ASSERT_TRUE(window->context && window->context->gl);
        context = runtime::make<heron::display3D::Context3D>(nullptr, window->context);
        context->configureBackBuffer(kSize, kSize, 0, true);
        uploads = links = 0;
        savedUpload = CFFI::wren_gl_tex_image_2d;
        savedLink = CFFI::wren_gl_link_program;
        CFFI::wren_gl_tex_image_2d = &countUpload;
        CFFI::wren_gl_link_program = &countLink;
    }
    void TearDown() override {
        CFFI::wren_gl_tex_image_2d = savedUpload;
        CFFI::wren_gl_link_program = savedLink;
        context = nullptr;
        window = nullptr;
        ShellTest::TearDown();
    }

    // Premultiplied RGBA of the framebuffer now bound, (x, y) counted from the top row.
    std::array<int32_t, 4> pixel(int32_t x, int32_t y, bool fromTexture = false) {
        auto out = wren::utils::ArrayBufferView::_new(4, wren::utils::ArrayBufferView::UInt8);
        const int32_t row = fromTexture ? y : kSize - 1 - y;
        nativeEntry<"iiiiiidv">("wren_gl_read_pixels")(x, row, 1, 1, 0x1908, 0x1401,
                                                      wren::utils::DataPointer::fromArrayBufferView(out).toFloat());
        const uint8_t* b = out->bytes();
        return {b[0], b[1], b[2], b[3]};
    }

    static void countUpload(int32_t target, int32_t level, int32_t internalFormat, int32_t width, int32_t height,
                            int32_t border, int32_t format, int32_t type, double pixels) {
        // Storage allocation without pixels is not an upload.
        if (pixels != 0) ++uploads;
        savedUpload(target, level, internalFormat, width, height, border, format, type, pixels);
    }
    static void countLink(int32_t program) {
        ++links;
        savedLink(program);
    }

    runtime::Ref<wren::ui::Window> window;
    runtime::Ref<heron::display3D::Context3D> context;
    static inline int32_t uploads = 0;
    static inline int32_t links = 0;
    static inline decltype(CFFI::wren_gl_tex_image_2d) savedUpload = nullptr;
    static inline decltype(CFFI::wren_gl_link_program) savedLink = nullptr;
};

}  // namespace testsupport
