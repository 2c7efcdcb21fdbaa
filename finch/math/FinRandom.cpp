#include "finch/math/FinRandom.h"

#include <cmath>
#include <random>
#include <string>
#include <type_traits>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace finch::math {

namespace {

// The platform's unseeded uniform value in [0, 1).
double platformRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::generate_canonical<double, 53>(engine);
}

// The states of one cycle: stepping from any of 1..2147483646 visits each of them once before it
// comes back, since the multiplier generates the multiplicative group modulo the prime 2^31 - 1.
constexpr int64_t kCycle = 2147483646;

// One step from the state, bounded first, as every draw takes it. A whole state below 2^31 has an
// exact whole product below 2^47, whose integer remainder equals the floating one and costs a
// fraction of it.
double advance(double& state) {
    const auto whole = static_cast<uint64_t>(FinRandom::steppingState(state));
    state = static_cast<double>(whole * 48271u % 2147483647u);
    return state / FinRandom::MODULUS;
}

// What a draw gives from state k of the cycle, the value the step from the state before it
// yields.
double unitAt(int64_t k) { return static_cast<double>(k) / FinRandom::MODULUS; }

// Where a float draw lands for a step's u, between bounds min < max of which at most one is
// infinite: u × (max - min) + min wherever the width is finite; a width past the largest float is
// taken as two halves, so that the draw stays between the bounds instead of at an infinity; a
// draw towards an infinite bound lands on it, the infinite width's own answer.
struct FloatSpan {
    double min, max;
    [[nodiscard]] double at(double u) const {
        if (max == HUGE_VAL) return max;
        if (min == -HUGE_VAL) return min;
        const double width = max - min;
        if (std::isfinite(width)) return u * width + min;
        const double half = max / 2 - min / 2;
        return (u * half + min) + u * half;
    }
};

// The distinct values of `excludes` in ascending order, NaN left out (no draw equals it).
template <class T>
std::vector<T> sortedExcludes(const std::vector<T>& excludes) {
    std::vector<T> out;
    out.reserve(excludes.size());
    for (T v : excludes) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(v)) continue;
        }
        out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The first state of the cycle from which `draw` gives a value for which `past` holds, or
// kCycle + 1 when there is none. A draw never decreases as the state grows (each operation on
// the way is a rounding of a non-decreasing function), so the states past a value form one run.
template <class Draw, class Past>
int64_t firstState(const Draw& draw, const Past& past) {
    int64_t lo = 1, hi = kCycle + 1;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (past(draw(mid))) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// Whether every state of the cycle gives one of `sorted` (distinct, ascending): the states that
// give one value form one run, found by two searches, and the runs of distinct values do not
// overlap. Then a draw that skips those values would retry without end.
template <class T, class Draw>
bool everyDrawExcluded(const std::vector<T>& sorted, const Draw& draw) {
    // The lowest and the highest draw settle most lists at once, however long.
    if (!std::binary_search(sorted.begin(), sorted.end(), draw(1)) ||
        !std::binary_search(sorted.begin(), sorted.end(), draw(kCycle)))
        return false;
    int64_t covered = 0;
    for (T v : sorted) {
        covered += firstState(draw, [v](T x) { return x > v; }) - firstState(draw, [v](T x) { return x >= v; });
    }
    return covered == kCycle;
}

template <class T>
bool isExcluded(const std::vector<T>& sorted, T value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

// The channels of 0xAARRGGBB.
int32_t channel(int32_t color, int shift) { return static_cast<int32_t>((static_cast<uint32_t>(color) >> shift) & 0xFF); }

}  // namespace

FinRandom::FinRandom(std::optional<int32_t> seed) {
    if (seed) {
        initialSeed = rangeBound(*seed);
        internalSeed = initialSeed;
    } else {
        resetInitialSeed();
    }
}

int32_t FinRandom::rangeBound(int32_t value) { return std::clamp(value, 1, MAX_VALUE_INT - 1); }

void FinRandom::resetInitialSeed() {
    initialSeed = rangeBound(static_cast<int32_t>(platformRandom() * MODULUS));
    internalSeed = initialSeed;
}

double FinRandom::steppingState(double state) {
    if (state >= 1 && state <= MODULUS - 1) return std::floor(state);
    return state > MODULUS - 1 ? MODULUS - 1 : 1.0;
}

int32_t FinRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
    if (min == 0 && max == MAX_VALUE_INT && !excludes) {
        advance(internalSeed);
        return static_cast<int32_t>(internalSeed);
    }
    if (min == max) return min;
    const int32_t lo = std::min(min, max);
    const int32_t hi = std::max(min, max);
    // 64 bits: the full 32-bit range spans 2^32 values.
    const auto span = static_cast<double>(int64_t{hi} - int64_t{lo} + 1);
    // Near 2^31 the sum rounds to whole numbers, so a u just below 1 can reach hi + 1: that one
    // is hi, as u < 1 means.
    const auto drawn = [&](double u) {
        return static_cast<int32_t>(std::min(std::floor(u * span + lo), static_cast<double>(hi)));
    };
    const std::vector<int32_t> skipped = excludes ? sortedExcludes(*excludes) : std::vector<int32_t>();
    if (!skipped.empty() && everyDrawExcluded(skipped, [&](int64_t k) { return drawn(unitAt(k)); })) {
        throw runtime::Exception("FinRandom.int: every value a draw from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + " can give is excluded");
    }
    // Ends within one cycle: each pass steps to the next state of it, and the check above found a
    // state of it whose value is not excluded.
    for (;;) {
        const int32_t result = drawn(advance(internalSeed));
        if (!isExcluded(skipped, result)) return result;
    }
}

double FinRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && !excludes) return advance(internalSeed);
    if (min == max) return min;
    if (std::isnan(min) || std::isnan(max) || (std::isinf(min) && std::isinf(max))) {
        throw runtime::Exception("FinRandom.float: no number can be drawn between " + runtime::formatFloat(min) +
                                 " and " + runtime::formatFloat(max));
    }
    if (min > max) std::swap(min, max);
    const FloatSpan span{min, max};
    const std::vector<double> skipped = excludes ? sortedExcludes(*excludes) : std::vector<double>();
    if (!skipped.empty() && everyDrawExcluded(skipped, [&](int64_t k) { return span.at(unitAt(k)); })) {
        throw runtime::Exception("FinRandom.float: every number a draw from " + runtime::formatFloat(min) + " to " +
                                 runtime::formatFloat(max) + " can give is excluded");
    }
    // Ends within one cycle: each pass steps to the next state of it, and the check above found a
    // state of it whose value is not excluded.
    for (;;) {
        const double result = span.at(advance(internalSeed));
        if (!isExcluded(skipped, result)) return result;
    }
}

int32_t FinRandom::weightedPick(std::span<const double> weightsArray) {
    double total = 0;
    for (double w : weightsArray) total += w;
    double x = float_(0, total);
    for (size_t k = 0; k < weightsArray.size(); ++k) {
        if (weightsArray[k] > x) return static_cast<int32_t>(k);
        x -= weightsArray[k];
    }
    return 0;
}

std::vector<double> FinRandom::sliceWeights(const std::vector<double>& weights, int32_t start, int32_t end) {
    std::vector<double> out;
    for (int32_t i = start; i <= end; ++i) {
        out.push_back(i >= 0 && i < static_cast<int32_t>(weights.size()) ? weights[static_cast<size_t>(i)] : 0.0);
    }
    return out;
}

int32_t FinRandom::color(std::optional<int32_t> min, std::optional<int32_t> max, std::optional<int32_t> alpha, bool greyScale) {
    int32_t red, green, blue;
    if (!min && !max) {
        red = int_(0, 255);
        green = int_(0, 255);
        blue = int_(0, 255);
    } else {
        const int32_t lower = min.value_or(0);
        const bool hasLower = min.has_value();
        const bool hasUpper = max.has_value();
        auto low = [&](int shift) { return hasLower ? channel(lower, shift) : 0; };
        auto high = [&](int shift) { return hasUpper ? channel(*max, shift) : 255; };
        red = int_(low(16), high(16));
        if (greyScale) {
            green = blue = red;
        } else {
            green = int_(low(8), high(8));
            blue = int_(low(0), high(0));
        }
    }
    const int32_t a = alpha ? *alpha : int_(min ? channel(*min, 24) : 0, max ? channel(*max, 24) : 255);
    auto bound = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return static_cast<int32_t>((bound(a) << 24) | (bound(red) << 16) | (bound(green) << 8) | bound(blue));
}

}  // namespace finch::math

RUNTIME_REGISTER_CLASS(finch::math::FinRandom, "finch.math.FinRandom", runtime::Object) {
    using finch::math::FinRandom;
    using runtime::Args;
    using runtime::Value;
    c.field("initialSeed", &FinRandom::initialSeed).field("internalSeed", &FinRandom::internalSeed);
    c.method("int", 3, [](FinRandom& r, Args a) -> Value {
        auto excludes = runtime::argOr<std::optional<std::vector<int32_t>>>(a, 2, std::nullopt);
        return Value(r.int_(runtime::argOr(a, 0, 0), runtime::argOr(a, 1, FinRandom::MAX_VALUE_INT),
                            excludes ? &*excludes : nullptr));
    });
    c.method("float", 3, [](FinRandom& r, Args a) -> Value {
        auto excludes = runtime::argOr<std::optional<std::vector<double>>>(a, 2, std::nullopt);
        return Value(r.float_(runtime::argOr(a, 0, 0.0), runtime::argOr(a, 1, 1.0), excludes ? &*excludes : nullptr));
    });
    c.method("color", 4, [](FinRandom& r, Args a) -> Value {
        return Value(r.color(runtime::arg<std::optional<int32_t>>(a, 0), runtime::arg<std::optional<int32_t>>(a, 1),
                             runtime::arg<std::optional<int32_t>>(a, 2), runtime::argOr(a, 3, false)));
    });
    c.method("weightedPick", 1, [](FinRandom& r, Args a) -> Value {
        return Value(r.weightedPick(runtime::arg<std::vector<double>>(a, 0)));
    });
    c.method("getObject_String", 4, [](FinRandom& r, Args a) -> Value {
        auto objects = runtime::arg<std::vector<std::optional<std::string>>>(a, 0);
        auto weights = runtime::arg<std::optional<std::vector<double>>>(a, 1);
        auto picked = r.getObject(objects, weights ? &*weights : nullptr, runtime::argOr(a, 2, 0),
                                  runtime::arg<std::optional<int32_t>>(a, 3));
        return picked && *picked ? Value(**picked) : Value();
    });
    // The game's spawn records: any objects, permuted in place in the caller's array.
    c.method("shuffle_play_MapDataSpawn", 1, [](FinRandom& r, Args a) -> Value {
        if (a.empty()) return Value();
        if (runtime::Array* array = a[0].asArray()) r.shuffle(array->edit());
        return Value();
    });
    c.staticField("_arrayFloatHelper", &FinRandom::_arrayFloatHelper);
    c.constructor([](Args a) { return runtime::make<FinRandom>(runtime::arg<std::optional<int32_t>>(a, 0)); });
}
