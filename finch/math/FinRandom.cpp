#include "finch/math/FinRandom.h"

#include <random>
#include <set>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"

namespace finch::math {

namespace {

// The platform's unseeded uniform value in [0, 1).
double platformRandom() {
    static std::mt19937_64 engine{std::random_device{}()};
    return std::generate_canonical<double, 53>(engine);
}

// One step of the state, as the header's generate takes it, for the draws made here. A whole
// state (the only kind a seed gives) has an exact whole product, whose integer remainder equals
// the floating one and costs a fraction of it; a state written by name as anything else takes the
// floating remainder.
double advance(double& state) {
    const double product = state * FinRandom::MULTIPLIER;
    if (product > 0 && product < 0x1p53) {
        const auto whole = static_cast<uint64_t>(product);
        if (static_cast<double>(whole) == product) {
            state = static_cast<double>(whole % static_cast<uint64_t>(FinRandom::MAX_VALUE_INT));
            return state / FinRandom::MODULUS;
        }
    }
    state = std::fmod(product, FinRandom::MODULUS);
    return state / FinRandom::MODULUS;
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

int32_t FinRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
    if (min == 0 && max == MAX_VALUE_INT && !excludes) {
        advance(internalSeed);
        return static_cast<int32_t>(internalSeed);
    }
    if (min == max) return min;
    const int32_t lo = std::min(min, max);
    const int32_t hi = std::max(min, max);
    // 64 bits: the full 32-bit range spans 2^32 values.
    const int64_t span = int64_t{hi} - int64_t{lo} + 1;
    if (excludes && static_cast<int64_t>(excludes->size()) >= span) {
        std::set<int32_t> inRange;
        for (int32_t e : *excludes) {
            if (e >= lo && e <= hi) inRange.insert(e);
        }
        if (static_cast<int64_t>(inRange.size()) == span) {
            throw runtime::Exception("FinRandom.int: every value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                     " is excluded");
        }
    }
    for (;;) {
        const int32_t result = static_cast<int32_t>(std::floor(advance(internalSeed) * static_cast<double>(span) + lo));
        if (!excludes || std::find(excludes->begin(), excludes->end(), result) == excludes->end()) return result;
    }
}

double FinRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == 0 && max == 1 && !excludes) return advance(internalSeed);
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    for (;;) {
        const double result = advance(internalSeed) * (max - min) + min;
        if (!excludes || std::find(excludes->begin(), excludes->end(), result) == excludes->end()) return result;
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
