// The generic path walker: a list of nodes, the node last reached and the one approached, the
// walking direction and what happens at either end (stop, wrap, turn around), announced through
// three signals. It moves nothing itself: a subclass decides when the target has reached the next
// node and how to steer it there. The node list is held as given, never copied: whoever else holds
// the list changes the path's nodes.
#pragma once

#include <cstdint>

#include "finch/FinBasic.h"
#include "finch/math/FinBasePoint.h"
#include "finch/util/_FinSignal/FinBaseSignal.h"
#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Weak.h"

namespace finch::path {

class FinTypedBasePath : public FinBasic {
    RUNTIME_CLASS(FinTypedBasePath);

    // loopType values.
    static constexpr int32_t STOP = 0;
    static constexpr int32_t WRAP = 16;
    static constexpr int32_t BOUNCE = 4096;

    // Holds `nodes` (points; null for none) itself. Starts walking at once when there is a node and a
    // target.
    FinTypedBasePath(runtime::Ref<runtime::Array> nodes, runtime::Object* target, bool direction = true);

    virtual FinTypedBasePath* restart();
    virtual void advance();
    // Throws in the base; subclasses answer whether the target is at the next node.
    virtual bool isTargetAtNext(double elapsed);
    virtual void updateTarget(double elapsed) {}
    void update(double elapsed) override;
    // Gives the nodes back to the pool; the path is finished afterwards.
    void destroy() override;
    // Its own list, else its container's; else the default cameras without a target, and the
    // target's cameras with one.
    [[nodiscard]] runtime::Ref<CameraList> getCameras() override;
    // Up: the target, whose cameras a path without its own and without a container takes.
    void followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const override;

    [[nodiscard]] int32_t getStartingNode() const;
    void setNextIndex();
    void nodeReached();

    runtime::Ref<runtime::Array> nodes;
    // Weak: the object usually holds its path.
    runtime::Weak<runtime::Object> target;
    int32_t loopType = WRAP;
    bool direction = true;
    runtime::Ref<util::_FinSignal::FinSignal1> onEndReached;
    runtime::Ref<util::_FinSignal::FinSignal1> onNodeReached;
    runtime::Ref<util::_FinSignal::FinSignal1> onFinish;
    int32_t currentIndex = -1;
    int32_t nextIndex = -1;

protected:
    [[nodiscard]] int32_t nodeCount() const { return nodes ? static_cast<int32_t>(nodes->items.size()) : 0; }
    // The node at `index`, or null outside the list or for an element that is no point.
    [[nodiscard]] runtime::Ref<math::FinPoint> nodeAt(int32_t index) const;
    // The node at `index`; where there is none, the runtime's null reference error.
    [[nodiscard]] runtime::Ref<math::FinPoint> requiredNode(int32_t index) const;
};

}  // namespace finch::path
