#include "runtime/Limits.h"

#include <string>

#include "runtime/Exception.h"

namespace runtime::limits {

int64_t within(int64_t value, int64_t limit, std::string_view what) {
    if (value > limit) {
        throw Exception(std::string(what) + " " + std::to_string(value) + " is past its limit of " + std::to_string(limit));
    }
    return value;
}

int64_t product(std::initializer_list<Factor> factors, int64_t limit, std::string_view what) {
    bool none = false;
    for (const Factor& f : factors) {
        within(f.value, limit, f.what);
        none = none || f.value <= 0;
    }
    if (none) return 0;
    // Each factor is at most the limit, and so is every partial product: no step overflows.
    int64_t p = 1;
    for (const Factor& f : factors) {
        if (f.value > limit / p) {
            std::string text;
            for (const Factor& g : factors) text += (text.empty() ? "" : " x ") + std::to_string(g.value);
            throw Exception(std::string(what) + " " + text + " is past its limit of " + std::to_string(limit));
        }
        p *= f.value;
    }
    return p;
}

}  // namespace runtime::limits
