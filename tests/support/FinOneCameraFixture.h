// A framework test whose objects draw to one camera of 32 × 32: the default camera list and the
// framework's camera for the test, and the bitmap cache emptied before and after it.
#pragma once

#include <gtest/gtest.h>

#include "ScopedAssign.h"
#include "finch/CameraList.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Ref.h"

namespace testsupport {

class FinOneCameraFixture : public testing::Test {
protected:
    void SetUp() override { finch::FinG::bitmap->reset(); }
    void TearDown() override {
        camera->destroy();
        finch::FinG::bitmap->reset();
    }

    runtime::Ref<finch::FinCamera> camera = runtime::make<finch::FinCamera>(0, 0, 32, 32, 1);
    runtime::Ref<finch::CameraList> cameras = [this] {
        auto list = runtime::make<finch::CameraList>();
        list->items.push_back(camera);
        return list;
    }();
    ScopedAssign<runtime::Ref<finch::CameraList>> defaults_{finch::FinCamera::_defaultCameras, cameras};
    ScopedAssign<runtime::Ref<finch::FinCamera>> camera_{finch::FinG::camera, camera};
};

}  // namespace testsupport
