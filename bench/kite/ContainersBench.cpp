// Speed of the engine's containers: pooled list push/pop and walks, the ordered set against
// std::multiset, and building and reading a public list through its record.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "AllocCounter.h"
#include "kite/util/TList.h"
#include "kite_impl/util/KI_Set_T.h"
#include "kite_impl/util/ZNPList_T.h"

namespace {

struct Rec;
class Pub : public runtime::Object {
public:
    Rec* ki_inner = nullptr;
    [[nodiscard]] std::string toString() const { return "p"; }
};
struct Rec {
    Pub* outer = nullptr;
    int key = 0;
    kite_impl::util::KI_Set_T<Rec>* node = nullptr;
};
class PubList;
struct Traits {
    using Elt = Rec;
    using Pub = ::Pub;
    using PubList = ::PubList;
    static runtime::Ref<Pub> outerOf(Rec* e) { return runtime::Ref<Pub>(e->outer); }
    static Rec* innerOf(Pub* p) { return p->ki_inner; }
};
class PubList : public kite::util::TList<Traits> {};

using List = kite_impl::util::ZNPList_T<Rec>;
using Set = kite_impl::util::KI_Set_T<Rec>;

struct Pool {
    std::vector<Rec> recs;
    std::vector<runtime::Ref<Pub>> pubs;
    explicit Pool(int64_t n) : recs(size_t(n)) {
        std::mt19937 rng(7);
        for (auto& r : recs) {
            auto p = runtime::make<Pub>();
            p->ki_inner = &r;
            r.outer = p.get();
            r.key = int(rng() % 100000);
            pubs.push_back(p);
        }
    }
};

void BM_ZNPList_AddPop(benchmark::State& state) {
    Pool pool(state.range(0));
    List list;
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        for (auto& r : pool.recs) list.add(&r);
        while (list.head) list.pop();
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZNPList_AddPop)->Arg(1000)->Arg(100000);

void BM_ZNPList_Walk(benchmark::State& state) {
    Pool pool(state.range(0));
    List list;
    for (auto& r : pool.recs) list.add(&r);
    for (auto _ : state) {
        int64_t sum = 0;
        for (auto* n = list.head; n; n = n->next) sum += n->elt->key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZNPList_Walk)->Arg(1000)->Arg(100000);

void BM_KI_Set_InsertRemove(benchmark::State& state) {
    Pool pool(state.range(0));
    Set* h = Set::take();
    h->lt = [](Rec* a, Rec* b) { return a->key < b->key; };
    h->swapped = [](Rec* a, Rec* b) { std::swap(a->node, b->node); };
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        for (auto& r : pool.recs) r.node = h->insert(&r);
        for (auto& r : pool.recs) h->remove_node(r.node);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Set::release(h);
}
BENCHMARK(BM_KI_Set_InsertRemove)->Arg(1000)->Arg(100000);

void BM_StdMultiset_InsertRemove(benchmark::State& state) {
    Pool pool(state.range(0));
    auto less = [](const Rec* a, const Rec* b) { return a->key < b->key; };
    std::multiset<Rec*, decltype(less)> set(less);
    std::vector<decltype(set)::iterator> where(pool.recs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < pool.recs.size(); ++i) where[i] = set.insert(&pool.recs[i]);
        for (auto& it : where) set.erase(it);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdMultiset_InsertRemove)->Arg(1000)->Arg(100000);

// Builds a public list by pushing at the end or unshifting at the front.
template <bool AtEnd>
void buildPublicList(benchmark::State& state) {
    Pool pool(state.range(0));
    for (auto _ : state) {
        auto list = runtime::make<PubList>();
        for (auto& p : pool.pubs) {
            if constexpr (AtEnd) list->push(p.get());
            else list->unshift(p.get());
        }
        benchmark::DoNotOptimize(list->get_length());
        state.PauseTiming();
        list = nullptr;
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every push is an insert, which reports pushmod; the next push's valmod therefore drops the
// cached last node and walks the whole list to find it again.
void BM_PublicList_PushBuild(benchmark::State& state) { buildPublicList<true>(state); }
BENCHMARK(BM_PublicList_PushBuild)->RangeMultiplier(2)->Range(1000, 16000)->Complexity();

void BM_PublicList_UnshiftBuild(benchmark::State& state) { buildPublicList<false>(state); }
BENCHMARK(BM_PublicList_UnshiftBuild)->RangeMultiplier(2)->Range(1000, 16000)->Complexity();

void BM_PublicList_Iterate(benchmark::State& state) {
    Pool pool(state.range(0));
    auto list = runtime::make<PubList>();
    for (auto& p : pool.pubs) list->unshift(p.get());
    uint64_t allocs = 0;
    for (auto _ : state) {
        bench::AllocScope scope;
        int64_t sum = 0;
        auto it = list->iterator();
        while (it->hasNext()) sum += it->next()->ki_inner->key;
        benchmark::DoNotOptimize(sum);
        allocs += scope.count();
    }
    state.counters["allocs/iter"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PublicList_Iterate)->Arg(1000)->Arg(100000);

}  // namespace
