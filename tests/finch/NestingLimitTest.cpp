// The framework's structures as deep as the nesting limit, of each kind of link its walks follow
// (group members, a container's members and their walk up to it, sub-states, a sprite group's
// group, a path's target), run through every walk: update, draw, kill and revive, the members'
// moves, camera lookups up from the deepest, and destroy. One link more is refused where it
// would be made, changing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FinOneCameraFixture.h"
#include "finch/FinG.h"
#include "finch/FinSprite.h"
#include "finch/FinState.h"
#include "finch/FinSubState.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/group/FinTypedGroup.h"
#include "finch/group/FinTypedSpriteGroup.h"
#include "finch/path/FinPath.h"
#include "runtime/Exception.h"
#include "runtime/Limits.h"
#include "runtime/Links.h"
#include "runtime/Value.h"

using finch::FinBasic;
using finch::FinG;
using finch::FinSprite;
using finch::FinState;
using finch::FinSubState;
using finch::group::FinTypedContainer;
using finch::group::FinTypedGroup;
using finch::group::FinTypedSpriteGroup;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace finch_nesting_limit_test {

constexpr int32_t kLimit = runtime::limits::MaxLinkDepth;

// A structure whose deepest walk from `top` follows exactly the limit's links. `deepest` is where
// one more link would go, `deeper` makes it.
struct Nest {
    Ref<FinBasic> top;
    Ref<FinBasic> deepest;
    std::function<void(FinBasic& deepest)> deeper;
    // What nothing in the structure holds: a path holds its target weakly.
    std::vector<Ref<FinBasic>> kept;
};

// A group that holds a sprite: one level deeper than the sprite.
Ref<FinTypedGroup> groupOfOne() {
    auto group = make<FinTypedGroup>();
    group->add(make<FinSprite>(0, 0));
    return group;
}

// Each group holds the next; the last holds a sprite.
template <class Group>
Nest groups(int32_t links) {
    auto innermost = make<Group>();
    Ref<FinBasic> deepest = innermost->add(make<FinSprite>(0, 0));
    Ref<FinBasic> below = innermost;
    for (int32_t i = 1; i < links; ++i) {
        auto above = make<Group>();
        above->add(below);
        below = above;
    }
    return {below, deepest, [innermost](FinBasic&) { innermost->add(groupOfOne()); }, {}};
}

// Each state opens the next as its sub-state; the last holds a sprite.
Nest subStates(int32_t links) {
    Ref<FinSubState> innermost = make<FinSubState>();
    Ref<FinBasic> deepest = innermost->add(make<FinSprite>(0, 0));
    Ref<FinSubState> below = innermost;
    Ref<FinState> above;
    for (int32_t i = 1; i < links; ++i) {
        Ref<FinSubState> next = i + 1 < links ? make<FinSubState>() : nullptr;
        above = next ? Ref<FinState>(next) : make<FinState>();
        above->openSubState(below);
        // What the state's next update does with the request, without updating the chain below.
        above->_requestSubStateReset = false;
        above->resetSubState();
        below = next;
    }
    return {above, deepest, [innermost](FinBasic&) {
                auto more = make<FinSubState>();
                more->add(make<FinSprite>(0, 0));
                innermost->openSubState(more);
            },
            {}};
}

// Each sprite group's group holds the next sprite group: two links a level. The last holds a
// sprite.
Nest spriteGroups(int32_t links) {
    auto innermost = make<FinTypedSpriteGroup>();
    Ref<FinBasic> deepest = innermost->group->add(make<FinSprite>(0, 0));
    Ref<FinBasic> below = innermost;
    for (int32_t i = 2; i + 1 < links; i += 2) {
        auto above = make<FinTypedSpriteGroup>();
        above->group->add(below);
        below = above;
    }
    if (links % 2 != 0) {
        auto top = make<FinTypedGroup>();
        top->add(below);
        below = top;
    }
    return {below, deepest, [innermost](FinBasic&) { innermost->group->add(groupOfOne()); }, {}};
}

// Each path takes its cameras from the next, which it names as its target: a camera lookup from
// the first walks up them all.
Nest paths(int32_t links) {
    std::vector<Ref<FinBasic>> kept{make<finch::path::FinPath>()};
    for (int32_t i = 0; i < links; ++i) {
        auto next = make<finch::path::FinPath>();
        Value(kept.back()).setField("target", Value(next));
        kept.push_back(next);
    }
    Ref<FinBasic> last = kept.back();
    return {last, kept.front(),
            [last](FinBasic&) { Value(last).setField("target", Value(make<finch::path::FinPath>())); }, kept};
}

class NestingLimit : public testsupport::FinOneCameraFixture {};

// Every walk from the top, and the camera lookup from the deepest.
void walks(const Nest& nest) {
    if (auto* state = dynamic_cast<FinState*>(nest.top.get())) state->tryUpdate(0.1);
    else nest.top->update(0.1);
    nest.top->draw();
    (void)nest.deepest->getCameras();
    if (auto* group = dynamic_cast<FinTypedGroup*>(nest.top.get())) {
        group->kill();
        group->revive();
    }
    if (auto* sprite = dynamic_cast<FinTypedSpriteGroup*>(nest.top.get())) {
        sprite->set_x(sprite->x + 1);
        sprite->set_alpha(0.5);
    }
}

TEST_F(NestingLimit, EveryWalkRunsAsDeepAsTheLimitAndNoLinkGoesDeeper) {
    const std::vector<std::pair<const char*, std::function<Nest(int32_t)>>> kinds = {
        {"groups", groups<FinTypedGroup>},
        {"containers", groups<FinTypedContainer>},
        {"sub-states", subStates},
        {"sprite groups", spriteGroups},
        {"paths", paths},
    };
    for (const auto& [name, build] : kinds) {
        SCOPED_TRACE(name);
        Nest nest = build(kLimit);
        EXPECT_EQ(runtime::linkHeight(nest.top.get()), kLimit);
        walks(nest);
        EXPECT_THROW(nest.deeper(*nest.deepest), runtime::Exception);
        auto above = make<FinTypedGroup>();
        EXPECT_THROW(above->add(nest.top), runtime::Exception);
        EXPECT_EQ(above->length, 0);
        walks(nest);
        nest.deepest = nullptr;
        nest.top->destroy();
    }
}

}  // namespace finch_nesting_limit_test
