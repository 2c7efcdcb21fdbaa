// Turns the mouse's state into per-object callbacks, once per update step: which registered
// objects the pointer is over on any of their cameras (by rectangle, or by pixel), then out,
// over, move, down, up, click, double click and wheel, in that order. A plugin; every state
// switch drops all registrations.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "finch/FinBasic.h"
#include "finch/math/FinPoint.h"
#include "finch/input/mouse/FinMouseEvent.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"

namespace finch::input::mouse {

class FinMouseEventManager : public FinBasic {
    RUNTIME_CLASS(FinMouseEventManager);

    using Events = std::vector<runtime::Ref<FinMouseEvent>>;

    FinMouseEventManager();
    ~FinMouseEventManager() override;

    void update(double elapsed) override;
    void destroy() override;
    // Whether the pointer is over the object on one of its cameras, strictly inside the visible
    // area.
    bool checkOverlap(FinMouseEvent& event);
    // The first registration of the object in the list (null: `_list`), or null.
    [[nodiscard]] runtime::Ref<FinMouseEvent> get(const FinObject* object, const Events* list = nullptr) const;
    void removeAll();
    // The manager is done afterwards: only `destroy` runs it.
    void clearRegistry();

    // For the program's own code only: by name, registrations are made by writing `_list`.
    // Registers the object at the end of the search order, or answers its registration when it
    // has one already.
    runtime::Ref<FinMouseEvent> add(const runtime::Ref<FinMouseEvent>& event);
    // Takes the object's registration out (destroyed); false when it had none.
    bool remove(const FinObject* object);

    runtime::Nullable<Events> _list;
    runtime::Nullable<Events> _overList;
    runtime::Nullable<Events> _downList;
    runtime::Nullable<Events> _clickList;
    int32_t mouseClickedTime = -1;
    runtime::Ref<math::FinPoint> _point;
    int32_t maxDoubleClickDelay = 500;

private:
    runtime::Function<void()> removeAllOnSwitch_;
};

}  // namespace finch::input::mouse
