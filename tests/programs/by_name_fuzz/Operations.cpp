#include "Operations.h"

#include <algorithm>
#include <utility>

#include "Hostile.h"
#include "Registry.h"

namespace by_name_fuzz {
namespace {

class Draw {
public:
    explicit Draw(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint64_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

private:
    uint64_t state_;
};

}  // namespace

std::vector<Operation> generate(uint64_t seed, size_t length, const Pool& pool) {
    Draw draw(seed * 0x2545F4914F6CDD1Dull + 0x632BE59BD9B4E019ull);
    std::vector<Operation> ops;
    std::vector<uint32_t> producers;  // operations whose result may be used
    // A pool entry among `some` (all when null): one of the live roots or what their fields hold a
    // quarter of the time, any live one another quarter, else one reached from the statics or a
    // fresh one.
    const auto pooled = [&](const std::vector<uint32_t>* some) -> Source {
        const int roll = static_cast<int>(draw.below(100));
        const size_t bounds[] = {0, roll < 25 ? pool.nearEnd : pool.liveEnd, pool.staticEnd, pool.entries.size()};
        const size_t group = roll < 50 ? 0 : roll < 75 ? 1 : 2;
        const uint32_t from = static_cast<uint32_t>(bounds[group]), to = static_cast<uint32_t>(bounds[group + 1]);
        if (!some) return {Source::Pooled, from < to ? from + draw.below(to - from) : draw.below(pool.entries.size())};
        auto first = std::lower_bound(some->begin(), some->end(), from), last = std::lower_bound(some->begin(), some->end(), to);
        if (first == last) first = some->begin(), last = some->end();
        return {Source::Pooled, first[draw.below(static_cast<uint64_t>(last - first))]};
    };
    const auto result = [&]() -> Source { return {Source::Result, producers[draw.below(producers.size())]}; };
    const auto value = [&]() -> Source {
        const int roll = static_cast<int>(draw.below(100));
        if (roll < 45) return {Source::Hostile, draw.below(hostileCount())};
        if (roll < 85 || producers.empty()) return pooled(nullptr);
        return result();
    };
    const auto receiver = [&](const std::vector<uint32_t>& some) -> Source {
        return producers.empty() || draw.chance(80) ? pooled(&some) : result();
    };
    const auto from = [&](const std::vector<uint32_t>& some) -> Source {
        if (some.empty() || (!producers.empty() && draw.chance(20))) return value();
        return {Source::Pooled, some[draw.below(some.size())]};
    };
    const Source stage{Source::Pooled, Pool::kStage}, state{Source::Pooled, Pool::kState};

    Source ended;
    bool useEnded = false;
    for (size_t i = 0; i < length; ++i) {
        Operation op;
        op.draw = static_cast<uint32_t>(draw.next());
        op.property = draw.chance(50);
        op.fit = draw.chance(50);
        op.count = draw.chance(75) ? -1 : static_cast<int32_t>(draw.below(5));
        for (size_t k = 0; k < kArguments; ++k) op.args.push_back(value());
        const int roll = static_cast<int>(draw.below(100));
        if (useEnded) {
            op.kind = Operation::Call;
            op.receiver = ended;
        } else if (roll < 32) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool.callable);
        } else if (roll < 39) {
            op.kind = Operation::StaticCall;
        } else if (roll < 46) {
            op.kind = Operation::Construct;
        } else if (roll < 57) {
            op.kind = Operation::Read;
            op.receiver = receiver(pool.readable);
        } else if (roll < 71) {
            op.kind = Operation::Write;
            op.receiver = receiver(pool.writable);
        } else if (roll < 74) {
            op.kind = Operation::StaticRead;
        } else if (roll < 78) {
            op.kind = Operation::StaticWrite;
        } else if (roll < 86) {
            // Onto the stage or the state, or off it.
            const bool onStage = draw.chance(50);
            const bool adding = draw.chance(60);
            op.kind = Operation::Call;
            op.receiver = onStage ? stage : state;
            op.member = onStage ? (adding ? "addChild" : "removeChild") : (adding ? "add" : "remove");
            op.args[0] = from(onStage ? pool.displayed : pool.basics);
            op.count = -1;
        } else if (roll < 90) {
            op.kind = Operation::Call;
            op.receiver = receiver(pool.ending);
            op.member = kEnd;
            op.count = 0;
        } else {
            op.kind = Operation::Frames;
            op.count = 1 + static_cast<int32_t>(draw.below(3));
        }
        useEnded = op.member == kEnd && draw.chance(60);
        ended = op.receiver;
        if (op.kind != Operation::Write && op.kind != Operation::StaticWrite && op.kind != Operation::Frames) {
            producers.push_back(static_cast<uint32_t>(i));
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

}  // namespace by_name_fuzz
