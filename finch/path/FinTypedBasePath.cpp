#include "finch/path/FinTypedBasePath.h"

#include "finch/FinG.h"
#include "finch/group/FinTypedContainer.h"
#include "finch/util/FinDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace finch::path {

using util::_FinSignal::FinSignal1;

FinTypedBasePath::FinTypedBasePath(runtime::Ref<runtime::Array> list, runtime::Object* newTarget, bool newDirection)
    : onEndReached(runtime::make<FinSignal1>()),
      onNodeReached(runtime::make<FinSignal1>()),
      onFinish(runtime::make<FinSignal1>()) {
    nodes = std::move(list);
    // The path takes its cameras from its target: a walk up from the path goes on from there.
    runtime::admitLink(newTarget, this, runtime::LinkKind::WalkedUp,
                       "A path cannot take its cameras from itself or from what takes them from it.");
    target = newTarget;
    direction = newDirection;
    if (nodeCount() > 0 && newTarget) restart();
}

FinTypedBasePath* FinTypedBasePath::restart() {
    currentIndex = getStartingNode();
    setNextIndex();
    return this;
}

runtime::Ref<math::FinPoint> FinTypedBasePath::nodeAt(int32_t index) const {
    if (index < 0 || index >= nodeCount()) return nullptr;
    return nodes->items[static_cast<size_t>(index)].as<math::FinPoint>();
}

runtime::Ref<math::FinPoint> FinTypedBasePath::requiredNode(int32_t index) const {
    runtime::Ref<math::FinPoint> node = nodeAt(index);
    if (!node) runtime::throwNullReference();
    return node;
}

int32_t FinTypedBasePath::getStartingNode() const { return direction ? 0 : nodeCount() - 1; }

void FinTypedBasePath::setNextIndex() {
    runtime::Ref<FinTypedBasePath> self(this);
    const int32_t last = nodeCount() - 1;
    bool atEnd = true;
    if (currentIndex == last && direction) {
        if (loopType == STOP) nextIndex = -1;
        else if (loopType == WRAP) nextIndex = 0;
        else if (loopType == BOUNCE) {
            direction = false;
            nextIndex = currentIndex - 1;
        }
    } else if (currentIndex == 0 && !direction) {
        if (loopType == STOP) nextIndex = -1;
        else if (loopType == WRAP) nextIndex = last;
        else if (loopType == BOUNCE) {
            direction = true;
            nextIndex = currentIndex + 1;
        }
    } else {
        nextIndex = direction ? currentIndex + 1 : currentIndex - 1;
        atEnd = false;
    }
    // A next index past the nodes (a one-node path turning round backwards) finishes the walk
    // instead of reading past the list.
    if (nextIndex > last) nextIndex = -1;
    if (atEnd && onEndReached) onEndReached->dispatch1(runtime::Value(self));
}

void FinTypedBasePath::advance() {
    if (nextIndex >= 0) {
        currentIndex = nextIndex;
        setNextIndex();
    } else {
        FinG::warn_("Cannot advance after path is finished", wren::utils::PosInfos("finch.path.FinTypedBasePath", "advance"));
    }
}

bool FinTypedBasePath::isTargetAtNext(double) { throw runtime::Exception("isTargetAtNext is not implemented"); }

void FinTypedBasePath::nodeReached() {
    runtime::Ref<FinTypedBasePath> self(this);
    advance();
    if (onNodeReached) onNodeReached->dispatch1(runtime::Value(self));
    if (nextIndex < 0 && onFinish) onFinish->dispatch1(runtime::Value(self));
}

void FinTypedBasePath::update(double elapsed) {
    if (nextIndex < 0 || !target.get()) return;
    runtime::Ref<FinTypedBasePath> self(this);
    if (isTargetAtNext(elapsed)) {
        nodeReached();
        if (nextIndex < 0) return;
    }
    updateTarget(elapsed);
}

void FinTypedBasePath::destroy() {
    util::FinDestroyUtil::putArray(nodes.get());
    nodes = nullptr;
    // Finished: a holder that keeps updating the path reads no node.
    nextIndex = -1;
    if (onEndReached) {
        runtime::Ref<FinSignal1> signal = onEndReached;
        signal->destroy();
        onEndReached = runtime::make<FinSignal1>();
    }
}

void FinTypedBasePath::followedLinks_(runtime::LinkWay way, runtime::LinkSink& links) const {
    FinBasic::followedLinks_(way, links);
    if (way == runtime::LinkWay::Up) links.add(target);
}

runtime::Ref<CameraList> FinTypedBasePath::getCameras() {
    const runtime::Ref<runtime::Object> moved = target.lock();
    auto* basic = dynamic_cast<FinBasic*>(moved.get());
    if (_cameras || container.lock() || !basic) return FinBasic::getCameras();
    return basic->getCameras();
}

}  // namespace finch::path

RUNTIME_REGISTER_CLASS(finch::path::FinTypedBasePath, "finch.path.FinTypedBasePath", finch::FinBasic) {
    using finch::path::FinTypedBasePath;
    using runtime::Args;
    using runtime::Value;
    c.field("nodes", &FinTypedBasePath::nodes);
    c.field("target", &FinTypedBasePath::target);
    c.field("loopType", &FinTypedBasePath::loopType).field("direction", &FinTypedBasePath::direction);
    c.field("onEndReached", &FinTypedBasePath::onEndReached).field("onNodeReached", &FinTypedBasePath::onNodeReached);
    c.field("onFinish", &FinTypedBasePath::onFinish);
    c.field("currentIndex", &FinTypedBasePath::currentIndex).field("nextIndex", &FinTypedBasePath::nextIndex);
    c.method("restart", &FinTypedBasePath::restart).method("advance", &FinTypedBasePath::advance);
    c.method("nodeReached", &FinTypedBasePath::nodeReached).method("setNextIndex", &FinTypedBasePath::setNextIndex);
    c.method("updateTarget", &FinTypedBasePath::updateTarget).method("isTargetAtNext", &FinTypedBasePath::isTargetAtNext);
    c.method("getStartingNode", &FinTypedBasePath::getStartingNode);
    c.method("update", &FinTypedBasePath::update).method("destroy", &FinTypedBasePath::destroy);
    c.method("getCameras", &FinTypedBasePath::getCameras);
    c.constructor([](Args a) {
        return runtime::make<FinTypedBasePath>(runtime::argOr<runtime::Ref<runtime::Array>>(a, 0, nullptr),
                                               runtime::argOr<runtime::Object*>(a, 1, nullptr),
                                               runtime::argOr(a, 2, true));
    });
}
