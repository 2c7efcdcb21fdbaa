// The framework's seeded generator (multiplier 48271, modulus 2^31 - 1). One instance,
// FinG::random, serves the camera shake, animations, emitters and the game; a seed replays the
// same results for the same calls, since every draw advances the state by whole steps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Object.h"

namespace finch::math {

class FinRandom : public runtime::Object {
    RUNTIME_CLASS(FinRandom);

    static constexpr double MODULUS = 2147483647.0;
    static constexpr double MULTIPLIER = 48271.0;
    static constexpr int32_t MAX_VALUE_INT = 2147483647;

    explicit FinRandom(std::optional<int32_t> initialSeed = std::nullopt);

    // Inclusive bounds in either order. A draw gives a value within the bounds, or the runtime's
    // error when there is none to give: excludes that leave no value a draw can reach; for float,
    // a NaN bound or two infinite ones. A bound at an infinity is where every float draw lands.
    int32_t int_(int32_t min = 0, int32_t max = MAX_VALUE_INT, const std::vector<int32_t>* excludes = nullptr);
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    int32_t weightedPick(std::span<const double> weightsArray);
    int32_t color(std::optional<int32_t> min = std::nullopt, std::optional<int32_t> max = std::nullopt,
                  std::optional<int32_t> alpha = std::nullopt, bool greyScale = false);

    // One of objects[startIndex..endIndex], chosen by weight; nullopt (no step) for an empty list
    // or an index past the objects.
    template <class T>
    std::optional<T> getObject(const std::vector<T>& objects, const std::vector<double>* weightsArray = nullptr,
                               int32_t startIndex = 0, std::optional<int32_t> endIndex = std::nullopt);
    // Forward Fisher-Yates, n - 1 draws.
    template <class T>
    void shuffle(std::vector<T>& objects);

    // A new seed by the seedless rule, bounded to [1, 2147483646]; both fields take it.
    void resetInitialSeed();
    [[nodiscard]] static int32_t rangeBound(int32_t value);

    int32_t initialSeed = 1;
    // Written by name, it may hold any number; a draw steps from it as bounded by
    // steppingState.
    double internalSeed = 1.0;

    // The state a step starts from: `state` when it is a whole number in [1, 2147483646], else
    // bounded as a seed is (the fraction dropped, below 1 to 1, above to 2147483646, NaN to 1).
    // Only such states keep the cycle of 2147483646 steps: 0 and 2147483647 step to 0 and stay
    // there, NaN stays NaN, and negatives step to draws outside their bounds.
    [[nodiscard]] static double steppingState(double state);

    // The weights the latest getObject drew from; replaced, not reused, by every call.
    static inline runtime::Nullable<std::vector<double>> _arrayFloatHelper;

private:
    std::vector<double> sliceWeights(const std::vector<double>& weights, int32_t start, int32_t end);
};

template <class T>
std::optional<T> FinRandom::getObject(const std::vector<T>& objects, const std::vector<double>* weightsArray,
                                      int32_t startIndex, std::optional<int32_t> endIndex) {
    const int32_t n = static_cast<int32_t>(objects.size());
    if (n == 0) return std::nullopt;
    std::vector<double> equal;
    if (!weightsArray) {
        equal.assign(objects.size(), 1.0);
        weightsArray = &equal;
    }
    int32_t end = endIndex.value_or(n - 1);
    startIndex = std::clamp(startIndex, 0, n - 1);
    end = std::clamp(end, 0, n - 1);
    if (end < startIndex) std::swap(startIndex, end);
    const int32_t lastWeight = static_cast<int32_t>(weightsArray->size()) - 1;
    if (end > lastWeight) end = lastWeight;
    _arrayFloatHelper = sliceWeights(*weightsArray, startIndex, end);
    const int32_t index = startIndex + weightedPick(*_arrayFloatHelper);
    if (index < 0 || index >= n) return std::nullopt;
    return objects[static_cast<size_t>(index)];
}

template <class T>
void FinRandom::shuffle(std::vector<T>& objects) {
    const int32_t n = static_cast<int32_t>(objects.size());
    if (n < 2) return;
    for (int32_t i = 0; i < n - 1; ++i) {
        const int32_t j = int_(i, n - 1);
        if (i != j) std::swap(objects[static_cast<size_t>(i)], objects[static_cast<size_t>(j)]);
    }
}

}  // namespace finch::math
