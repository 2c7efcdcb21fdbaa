#include "finch/addons/kite/FinKiteSpace.h"

#include "finch/FinG.h"
#include "finch/system/frontEnds/PluginFrontEnd.h"
#include "kite/geom/Vec2.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace finch::addons::kite {

void FinKiteSpace::init() {
    FinG::plugins->addPlugin(runtime::make<FinKiteSpace>());
    if (!space) space = runtime::make<::kite::space::Space>(runtime::make<::kite::geom::Vec2>().get());
    FinG::signals->preStateSwitch->add(&FinKiteSpace::onStateSwitch);
}

void FinKiteSpace::update(double elapsed) {
    if (space && elapsed > 0) space->step(elapsed, velocityIterations, positionIterations);
}

void FinKiteSpace::onStateSwitch() {
    if (!space) return;
    space->clear();
    space = nullptr;
}

}  // namespace finch::addons::kite

RUNTIME_REGISTER_CLASS(finch::addons::kite::FinKiteSpace, "finch.addons.kite.FinKiteSpace", finch::FinBasic) {
    using finch::addons::kite::FinKiteSpace;
    // The counts are handed to every step: one past the iteration limit is refused when written.
    const auto iterations = [](int32_t* count) {
        return [count](const runtime::Value& v) {
            *count = static_cast<int32_t>(runtime::limits::within(v.toInt32(), runtime::limits::MaxIterations, "Iteration count"));
        };
    };
    c.staticField("space", &FinKiteSpace::space)
        .staticField("velocityIterations", [] { return runtime::Value(FinKiteSpace::velocityIterations); },
                     iterations(&FinKiteSpace::velocityIterations))
        .staticField("positionIterations", [] { return runtime::Value(FinKiteSpace::positionIterations); },
                     iterations(&FinKiteSpace::positionIterations));
    c.staticMethod("init", 0, [](runtime::Args) {
        FinKiteSpace::init();
        return runtime::Value();
    });
    c.staticMethod("onStateSwitch", 0, [](runtime::Args) {
        FinKiteSpace::onStateSwitch();
        return runtime::Value();
    });
}
