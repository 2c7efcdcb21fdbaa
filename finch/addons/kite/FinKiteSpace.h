// Steps the program's one physics world with the framework: `init` puts a bridge into the plugin
// list and makes the world when there is none; every update step the bridge advances the world
// by the step's elapsed seconds; a state switch empties and drops the world.
//
//   FinG::plugins->removeAllByType<FinKiteSpace>();
//   FinKiteSpace::init();
//   FinKiteSpace::space->get_gravity()->setxy(0, 600);
#pragma once

#include <cstdint>

#include "finch/FinBasic.h"
#include "kite/space/Space.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"

namespace finch::addons::kite {

class FinKiteSpace : public FinBasic {
    RUNTIME_CLASS(FinKiteSpace);

    FinKiteSpace() = default;

    // Adds one more bridge to the plugins at every call; the world is made only when none exists.
    static void init();
    // Steps the world when there is one and `elapsed` is above 0 (not for NaN).
    void update(double elapsed) override;
    // Empties and drops the world; nothing without one.
    static void onStateSwitch();

    static inline runtime::Ref<::kite::space::Space> space;
    static inline int32_t velocityIterations = 10;
    static inline int32_t positionIterations = 10;
};

}  // namespace finch::addons::kite
