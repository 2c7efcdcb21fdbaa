// The desktop application object is one shared instance; made by name it is a separate one.
#include <gtest/gtest.h>

#include "heron/desktop/InteractiveIcon.h"
#include "heron/desktop/NativeApplication.h"
#include "runtime/ClassInfo.h"

using heron::desktop::NativeApplication;

TEST(NativeApplication, TheSharedInstanceIsMadeOnceAndByNameMakesAnother) {
    auto* shared = NativeApplication::get_nativeApplication();
    EXPECT_EQ(NativeApplication::get_nativeApplication(), shared);
    EXPECT_TRUE(shared->autoExit);
    auto byName = runtime::ClassInfo::forName("heron.desktop.NativeApplication")->create();
    EXPECT_NE(byName.get(), shared);
    EXPECT_EQ(NativeApplication::classInfo().getStatic("nativeApplication").asObject().get(), shared);
    EXPECT_TRUE(runtime::Value(runtime::ClassInfo::forName("heron.desktop.InteractiveIcon")->create()).as<heron::desktop::Icon>());
}
