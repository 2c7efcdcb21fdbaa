#include "finch/tweens/FinTweenManager.h"

#include <typeinfo>

#include "finch/FinG.h"
#include "finch/tweens/misc/VarTween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"

namespace finch::tweens {

using runtime::Ref;
using runtime::Value;

FinTweenManager::FinTweenManager() {
    set_visible(false);
    _clearOnSwitch = [self = runtime::Weak<FinTweenManager>(this)] {
        if (FinTweenManager* manager = self.get()) manager->clear();
    };
    FinG::signals->preStateSwitch->add(_clearOnSwitch);
}

void FinTweenManager::destroy() {
    FinBasic::destroy();
    FinG::signals->preStateSwitch->remove(_clearOnSwitch);
}

Ref<misc::VarTween> FinTweenManager::tween(const Value& object, const Value& values, double duration,
                                           const Ref<runtime::DynamicObject>& options) {
    Ref<misc::VarTween> t;
    for (size_t i = spare_.size(); i-- > 0;) {
        if (!spare_[i]->heldOnlyOnce()) continue;
        t = std::move(spare_[i]);
        spare_[i] = std::move(spare_.back());
        spare_.pop_back();
        t->reconfigure_(options, Ref<FinTweenManager>(this));
        break;
    }
    if (!t) t = runtime::make<misc::VarTween>(options, Ref<FinTweenManager>(this));
    t->tween(object, values, duration);
    return add(t);
}

void FinTweenManager::keepForReuse_(FinTween& tween) {
    // Only the manager's own kind: a subclass would come back as a plain property tween.
    if (spare_.size() >= kSpareLimit || typeid(tween) != typeid(misc::VarTween)) return;
    for (const Ref<misc::VarTween>& kept : spare_)
        if (kept.get() == &tween) return;
    spare_.push_back(Ref<misc::VarTween>(static_cast<misc::VarTween*>(&tween)));
}

void FinTweenManager::removeTween(FinTween& tween, bool destroy) {
    Ref<FinTween> hold(&tween);
    tween.set_active(false);
    if (destroy) {
        tween.destroy();
        keepForReuse_(tween);
    }
    for (size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i].get() == &tween) {
            _tweens[i] = _tweens.back();
            _tweens.pop_back();
            return;
        }
    }
}

void FinTweenManager::clear() {
    for (size_t i = 0; i < _tweens.size(); ++i) {
        Ref<FinTween> tween = _tweens[i];
        if (!tween) continue;
        tween->set_active(false);
        tween->destroy();
        keepForReuse_(*tween);
    }
    _tweens.clear();
}

void FinTweenManager::update(double elapsed) {
    // Made when the first tween finishes, so a step in which none does allocates nothing.
    std::vector<Ref<FinTween>> finished;
    // How many tweens ahead their memory is asked for, so that its arrival overlaps the updates.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        if (i + kAhead < _tweens.size()) {
            if (const FinTween* next = _tweens[i + kAhead].get()) next->prefetchForUpdate();
        }
        FinTween* tween = _tweens[i].get();
        if (!tween || !tween->active) continue;
        Ref<FinTween> hold(tween);
        tween->update(elapsed);
        if (tween->finished) finished.push_back(std::move(hold));
    }
    for (const Ref<FinTween>& tween : finished) tween->finish();
}

}  // namespace finch::tweens

RUNTIME_REGISTER_CLASS(finch::tweens::FinTweenManager, "finch.tweens.FinTweenManager", finch::FinBasic) {
    using finch::tweens::FinTween;
    using finch::tweens::FinTweenManager;
    using runtime::Args;
    using runtime::Value;
    c.field("_tweens", &FinTweenManager::_tweens);
    c.method("tween", 4, [](FinTweenManager& m, Args a) {
        return Value(m.tween(runtime::arg<Value>(a, 0), runtime::arg<Value>(a, 1), runtime::argOr(a, 2, 1.0),
                             runtime::argOr<runtime::Ref<runtime::DynamicObject>>(a, 3, nullptr)));
    });
    c.method("add", 2, [](FinTweenManager& m, Args a) {
        return Value(m.add(runtime::argOr<runtime::Ref<FinTween>>(a, 0, nullptr), runtime::argOr(a, 1, false)));
    });
    c.method("remove", 2, [](FinTweenManager& m, Args a) {
        return Value(m.remove(runtime::argOr<runtime::Ref<FinTween>>(a, 0, nullptr), runtime::argOr(a, 1, true)));
    });
    c.method("clear", &FinTweenManager::clear);
    c.method("update", &FinTweenManager::update).method("destroy", &FinTweenManager::destroy);
}
