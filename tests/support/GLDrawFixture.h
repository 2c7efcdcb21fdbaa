// A GL context fixture that also counts draw calls (indexed and not) through the native entries,
// with a hardware renderer over a kSize × kSize back buffer and a helper to draw one object.
#pragma once

#include <vector>

#include "GLContextFixture.h"
#include "heron/display/DisplayObject.h"
#include "heron/display/OpenGLRenderer.h"
#include "heron/display3D/Context3D.h"

namespace testsupport {

class GLDrawFixture : public GLContextFixture {
protected:
    void SetUp() override {
        GLContextFixture::SetUp();
        drawCounts.clear();
        savedElements = CFFI::wren_gl_draw_elements;
        savedArrays = CFFI::wren_gl_draw_arrays;
        CFFI::wren_gl_draw_elements = &countElements;
        CFFI::wren_gl_draw_arrays = &countArrays;
        renderer = runtime::make<heron::display::OpenGLRenderer>(context);
        renderer->__resize(kSize, kSize);
    }
    void TearDown() override {
        CFFI::wren_gl_draw_elements = savedElements;
        CFFI::wren_gl_draw_arrays = savedArrays;
        renderer = nullptr;
        GLContextFixture::TearDown();
    }

    // A fresh frame: cleared to transparent black, draw counts forgotten.
    void draw(heron::display::DisplayObject& object) {
        object.__update(false, true);
        context->present();
        drawCounts.clear();
        renderer->__render(&object);
    }

    static void countElements(int32_t mode, int32_t count, int32_t type, double offset) {
        drawCounts.push_back(count);
        savedElements(mode, count, type, offset);
    }
    static void countArrays(int32_t mode, int32_t first, int32_t count) {
        drawCounts.push_back(count);
        savedArrays(mode, first, count);
    }

    runtime::Ref<heron::display::OpenGLRenderer> renderer;
    // Indices (or vertices) of every draw call since the last `draw`.
    static inline std::vector<int32_t> drawCounts;
    static inline decltype(CFFI::wren_gl_draw_elements) savedElements = nullptr;
    static inline decltype(CFFI::wren_gl_draw_arrays) savedArrays = nullptr;
};

}  // namespace testsupport
