#include "Shrink.h"

#include <algorithm>
#include <vector>

namespace by_name_fuzz {

Job shrink(Workers& workers, const Job& failing, const Outcome& found, size_t length, bool fresh) {
    Job best = failing;
    if (!best.some) {
        // Those after the operation it failed in never ran.
        best.some = true;
        const size_t last = found.lastOperation >= 0 ? static_cast<size_t>(found.lastOperation) : length - 1;
        for (size_t i = 0; i <= last; ++i) best.kept.push_back(i);
    }
    size_t parts = 2;
    while (best.kept.size() >= 2) {
        parts = std::min(parts, best.kept.size());
        std::vector<Job> candidates;
        for (size_t p = 0; p < parts; ++p) {
            const size_t from = p * best.kept.size() / parts, to = (p + 1) * best.kept.size() / parts;
            Job c = best;
            c.kept.erase(c.kept.begin() + static_cast<long>(from), c.kept.begin() + static_cast<long>(to));
            candidates.push_back(c);
        }
        const std::vector<Outcome> outcomes = workers.runEach(candidates, fresh);
        const auto kept = std::find_if(outcomes.begin(), outcomes.end(), [&](const Outcome& o) { return o.signature == found.signature; });
        if (kept != outcomes.end()) {
            best = candidates[static_cast<size_t>(kept - outcomes.begin())];
            parts = std::max<size_t>(parts - 1, 2);
        } else if (parts >= best.kept.size()) {
            break;
        } else {
            parts *= 2;
        }
    }
    if (best.kept.size() == 1) {
        Job none = best;
        none.kept.clear();
        if (workers.runEach({none}, fresh).front().signature == found.signature) best = none;
    }
    return best;
}

}  // namespace by_name_fuzz
