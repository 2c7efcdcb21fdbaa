// The general-purpose container: a container that can also carry its own vector drawing
// (`graphics`, made on first read), act as a button (hand cursor, Tab focus), let another sprite
// stand in for its shape in hit tests (`hitArea`), and end a drag when it leaves the stage.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "heron/display/DisplayObjectContainer.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace heron::utils {
class AssetLibrary;
}

namespace heron::display {

class Graphics;

class Sprite : public DisplayObjectContainer {
    RUNTIME_CLASS(Sprite);

    Sprite();
    ~Sprite() override;

    const char* __getCursor() override;
    bool __hitTest(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack, bool interactiveOnly,
                   DisplayObject* hitObject) override;
    bool __hitTestMask(double x, double y) override;
    void __setStageReference(Stage* stage) override;
    bool get_tabEnabled() override;
    // Down: the hit area, which hit tests walk into.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    [[nodiscard]] bool get_buttonMode() const { return __buttonMode; }
    Graphics& get_graphics();
    void stopDrag();
    bool __hitTestHitArea(double x, double y, bool shapeFlag, std::vector<DisplayObject*>* stack,
                          bool interactiveOnly, DisplayObject* hitObject);

    // Set only by the stage while dragging.
    runtime::Ref<DisplayObject> dropTarget;
    runtime::Ref<Sprite> hitArea;
    bool useHandCursor = true;
    bool __buttonMode = false;
    runtime::Nullable<std::string> __pendingBindClassName;
    runtime::Ref<utils::AssetLibrary> __pendingBindLibrary;

    // Run once, by the next sprite constructed.
    static inline runtime::Function<void(Sprite*)> __constructor;
};

}  // namespace heron::display
