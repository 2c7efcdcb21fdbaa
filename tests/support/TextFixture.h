// Text-layout tests with known widths: while the fixture lives, shaping gives every character an
// advance of 10 pixels, a space 5 and "@" 60, one glyph per code unit, and counts the shapings.
// Fields get formats whose line metrics are fixed fractions of the size (ascent 0.8, descent 0.2),
// so a size-20 line is 20 pixels high whatever font the machine has.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "heron/display/DisplayObject.h"
#include "heron/text/TextField.h"
#include "heron/text/_internal/TextLayout.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Log.h"

namespace testsupport {

struct TextFixture : ::testing::Test {
    void SetUp() override {
        wren::_internal::backend::native::NativeCFFI::__init();
        savedLogLevel = wren::utils::Log::level;
        savedCount = heron::display::DisplayObject::__instanceCount;
        shapings = 0;
        heron::text::_internal::TextLayout::shapeOverride_ = [](heron::text::_internal::TextLayout& layout,
                                                                heron::text::_internal::GlyphPositions& out) {
            ++shapings;
            for (const char16_t c : *layout.text) {
                const double advance = c == u' ' ? 5 : c == u'@' ? 60 : 10;
                out.push_back({{advance + layout.letterSpacing, 0}, static_cast<int32_t>(c), false, {0, 0}});
            }
        };
    }
    void TearDown() override {
        heron::text::_internal::TextLayout::shapeOverride_ = nullptr;
        heron::text::TextField::openURL_ = nullptr;
        wren::utils::Log::level = savedLogLevel;
        heron::display::DisplayObject::__instanceCount = savedCount;
    }

    // A field of the given width (and 100 high) whose default format has size 20 and fixed
    // metrics; `configure` runs on the format before it is applied.
    template <class Configure>
    static runtime::Ref<heron::text::TextField> field(double width, Configure configure) {
        auto f = runtime::make<heron::text::TextField>();
        auto format = runtime::make<heron::text::TextFormat>(std::string("_sans"), 20);
        format->__ascent = 0.8;
        format->__descent = 0.2;
        configure(*format);
        f->set_defaultTextFormat(format);
        f->set_width(width);
        return f;
    }
    static runtime::Ref<heron::text::TextField> field(double width = 100) {
        return field(width, [](heron::text::TextFormat&) {});
    }

    static inline int shapings = 0;
    int32_t savedLogLevel = 0;
    int32_t savedCount = 0;
};

}  // namespace testsupport
