// Framework text in tests: the native layer started, the framework's embedded default font
// ("Cellpix Small") registered as start-up does it, a chosen render mode and an empty bitmap cache
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "ScopedAssign.h"
#include "finch/FinG.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "heron/text/Font.h"
#include "runtime/Ref.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/utils/Resource.h"

namespace testsupport {

inline void registerFrameworkFonts() {
    static const bool registered = [] {
        wren::_internal::backend::native::NativeCFFI::__init();
        for (const char* resource : {"WREN_font___ASSET__finch_fonts_cellpix8_ttf", "WREN_font___ASSET__finch_fonts_debugsans_ttf"}) {
            runtime::Ref<heron::text::Font> font = heron::text::Font::fromBytes(wren::utils::Resource::getBytes(resource));
            if (font) heron::text::Font::registerFont(font);
        }
        return true;
    }();
    (void)registered;
}

template <class Base = ::testing::Test>
class FinTextTestBase : public Base {
protected:
    explicit FinTextTestBase(bool tile = true) : tile_(finch::FinG::renderTile, tile), blit_(finch::FinG::renderBlit, !tile) {}
    void SetUp() override {
        Base::SetUp();
        registerFrameworkFonts();
        finch::FinG::bitmap->reset();
        // Unique keys count on from whatever earlier tests made: the texts' keys start afresh.
        finch::FinG::bitmap->_lastUniqueKeyIndex = 0;
    }
    void TearDown() override {
        finch::FinG::bitmap->reset();
        Base::TearDown();
    }
    ScopedAssign<bool> tile_;
    ScopedAssign<bool> blit_;
};

}  // namespace testsupport
