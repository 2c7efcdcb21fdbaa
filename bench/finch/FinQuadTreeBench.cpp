// A quad-tree node taken from a parent holding 10,000 objects in each list, then released, over
// and over: once the node cache is warm a cycle allocates nothing, and each node copied and
// released stays within its limit of 50 ns of the benchmark thread's processor time in the least
// cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "Goal.h"
#include "Rounds.h"
#include "ThreadClock.h"
#include "finch/FinObject.h"
#include "finch/system/FinLinkedList.h"
#include "finch/system/FinQuadTree.h"

namespace {

using finch::FinObject;
using finch::system::FinLinkedList;
using finch::system::FinQuadTree;
using runtime::make;
using runtime::Ref;

constexpr double kLimitNs = 50;

Ref<FinLinkedList> chainOf(const std::vector<Ref<FinObject>>& objects) {
    Ref<FinLinkedList> head = FinLinkedList::recycle();
    FinLinkedList* tail = head.get();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) {
            tail->next = FinLinkedList::recycle();
            tail = tail->next.get();
        }
        tail->object = objects[i];
    }
    return head;
}

const bench::Goal treeGoal("TreeResetFromParentThenDestroy/ns_per_node", kLimitNs);
const bench::Goal treeAllocsGoal("TreeResetFromParentThenDestroy/allocs_per_cycle", 0);

void BM_TreeResetFromParentThenDestroy(benchmark::State& state) {
    treeGoal.begin();
    treeAllocsGoal.begin();
    const int count = static_cast<int>(state.range(0));
    std::vector<Ref<FinObject>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(make<FinObject>(i, i, 4, 4));
    FinQuadTree::divisions = 6;
    Ref<FinQuadTree> parent = make<FinQuadTree>(0, 0, 640, 480);
    parent->_headA = chainOf(objects);
    parent->_headB = chainOf(objects);
    Ref<FinQuadTree> child = make<FinQuadTree>(0, 0, 320, 240, parent.get());
    child->destroy();  // warms the node cache with the child's two lists

    using Clock = bench::ThreadClock;
    // Every cycle repeats the same work: the goal reads the least (see Rounds.h).
    bench::Rounds cycles;
    uint64_t allocs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bench::AllocScope scope;
        child->reset(0, 0, 320, 240, parent.get());
        child->destroy();
        allocs += scope.count();
        cycles.add(Clock::now() - t0);
        benchmark::DoNotOptimize(FinLinkedList::_NUM_CACHED_FIN_LIST);
    }
    const double nodes = 2.0 * count;
    const double nsPerNode = cycles.leastMs() * 1e6 / nodes;
    state.counters["ns/node"] = nsPerNode;
    state.counters["mean ns/node"] = cycles.meanMs() * 1e6 / nodes;
    state.counters["limit_ns"] = kLimitNs;
    state.counters["ratio"] = nsPerNode / kLimitNs;
    state.counters["allocs/cycle"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    treeGoal.record(nsPerNode);
    treeAllocsGoal.record(state.counters["allocs/cycle"]);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes));

    parent->destroy();
    FinQuadTree::_cachedTreesHead = nullptr;
    FinQuadTree::_NUM_CACHED_QUAD_TREES = 0;
    FinLinkedList::_cachedListsHead = nullptr;
    FinLinkedList::_NUM_CACHED_FIN_LIST = 0;
    FinQuadTree::divisions = 0;
}
BENCHMARK(BM_TreeResetFromParentThenDestroy)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
