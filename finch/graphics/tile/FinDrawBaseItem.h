// One batch of textured geometry a camera collects in tile mode; it ends as one shader fill in
// the camera canvas's vector graphics. Items cycle through class-wide pools, linked by
// `nextTyped`, and through the camera's draw stack, linked by `next`.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/graphics/tile/FinDrawItemType.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"
#include "heron/display/ShaderParameter.h"
#include "runtime/Ref.h"

namespace heron::display {
class Graphics;
}
namespace finch::graphics {
class FinGraphic;
}

namespace finch::graphics::tile {

class FinGraphicsShader;

class FinDrawBaseItem : public runtime::Object {
    RUNTIME_CLASS(FinDrawBaseItem);

    FinDrawBaseItem() = default;

    // Quad drawing has no per-item blend code.
    [[nodiscard]] static int32_t blendToInt(std::optional<int32_t> /*blend*/) { return 0; }

    virtual void reset();
    // Draws into the camera canvas's graphics; the camera's smoothing flag joins the item's.
    virtual void render(heron::display::Graphics& canvasGraphics, bool cameraAntialiasing) = 0;

    runtime::Ref<FinDrawBaseItem> nextTyped;
    runtime::Ref<FinDrawBaseItem> next;
    runtime::Ref<FinGraphic> graphics;
    bool antialiasing = false;
    bool colored = false;
    bool hasColorOffsets = false;
    int32_t blending = 0;
    runtime::Nullable<int32_t> blend;
    runtime::Nullable<FinDrawItemType> type;

    static inline int32_t drawCalls = 0;

    static constexpr int32_t LINEAR_FILTER = 4;
    static constexpr int32_t NEAREST_FILTER = 5;
    static constexpr int32_t REPEAT_WRAP = 2;

protected:
    // Element 0 of a bool parameter, made and grown to one element when needed.
    static void setFirst_(heron::display::ShaderParameter_Bool* parameter, bool value);
    // The parameter keeps its own storage; assigning into it reuses that storage once grown.
    static void setValues_(heron::display::ShaderParameter_Float* parameter, const std::vector<double>* values);
    static void bindBitmap_(FinGraphicsShader& s, const FinGraphic& graphic, bool smooth);
};

}  // namespace finch::graphics::tile
