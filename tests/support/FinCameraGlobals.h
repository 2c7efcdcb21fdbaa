// The game size, render mode and scale a framework camera reads, set for one scope and put back
// after it; the cameras listed with the camera front end meanwhile are taken off again.
#pragma once

#include <cstdint>

#include "ScopedAssign.h"
#include "finch/FinCamera.h"
#include "finch/FinG.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"

namespace testsupport {

struct CameraGlobals {
    CameraGlobals(int32_t w, int32_t h, bool tile)
        : width(finch::FinG::width, w), height(finch::FinG::height, h), tileMode(finch::FinG::renderTile, tile),
          blitMode(finch::FinG::renderBlit, !tile) {
        savedScale[0] = finch::FinG::scaleMode->scale->x;
        savedScale[1] = finch::FinG::scaleMode->scale->y;
        finch::FinG::scaleMode->scale->set(1, 1);
    }
    ~CameraGlobals() {
        auto& cameras = *finch::FinG::cameras;
        while (!cameras.list.empty()) cameras.remove(cameras.list.front());
        finch::FinG::camera = nullptr;
        finch::FinG::scaleMode->scale->set(savedScale[0], savedScale[1]);
    }
    CameraGlobals(const CameraGlobals&) = delete;
    CameraGlobals& operator=(const CameraGlobals&) = delete;

    ScopedAssign<int32_t> width, height;
    ScopedAssign<bool> tileMode, blitMode;
    double savedScale[2] = {1, 1};
};

}  // namespace testsupport
