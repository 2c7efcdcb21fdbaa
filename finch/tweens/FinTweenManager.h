// The plugin that advances every active tween once per update step and then finishes, in list
// order, the tweens that reached the end of a run; all `onComplete` callbacks of a step therefore
// run after all tweens have advanced. Removal moves the last tween into the gap. `clear`, the
// state switch's clean-up, destroys every listed tween without finishing it.
#pragma once

#include <vector>

#include "finch/FinBasic.h"
#include "finch/tweens/FinTween.h"
#include "runtime/ClassDecl.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace finch::tweens {

class FinTweenManager : public FinBasic {
    RUNTIME_CLASS(FinTweenManager);

    // Listens for the state switch until destroyed.
    FinTweenManager();

    // A new property tween, started and listed.
    runtime::Ref<misc::VarTween> tween(const runtime::Value& object, const runtime::Value& values, double duration = 1.0,
                                       const runtime::Ref<runtime::DynamicObject>& options = nullptr);
    // Listed again when it already is, so that it advances twice per step.
    template <class T>
    runtime::Ref<T> add(const runtime::Ref<T>& tween, bool start = false) {
        if (!tween) return nullptr;
        _tweens.push_back(tween);
        if (start) tween->start();
        return tween;
    }
    // Deactivates (and destroys) the tween even when it is not listed.
    template <class T>
    runtime::Ref<T> remove(const runtime::Ref<T>& tween, bool destroy = true) {
        if (!tween) return nullptr;
        removeTween(*tween, destroy);
        return tween;
    }
    void clear();
    void update(double elapsed) override;
    // Leaves the list and its tweens as they are.
    void destroy() override;

    std::vector<runtime::Ref<FinTween>> _tweens;

private:
    // Property tweens this manager discarded, taken again by `tween` once nothing else holds
    // them: a game that starts a short tween now and then keeps a bounded set of them.
    std::vector<runtime::Ref<misc::VarTween>> spare_;
    static constexpr size_t kSpareLimit = 32;
    void keepForReuse_(FinTween& tween);

    // `clear` as the state switch calls it: through a weak link, so that a manager dropped without
    // `destroy` is never reached.
    runtime::Function<void()> _clearOnSwitch;
    void removeTween(FinTween& tween, bool destroy);
};

}  // namespace finch::tweens
