#include "finch/system/frontEnds/PluginFrontEnd.h"

#include "finch/input/mouse/FinMouseEventManager.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/FinTweenManager.h"
#include "finch/util/FinTimer.h"
#include "finch/util/FinTimerManager.h"
#include "runtime/ClassInfo.h"

namespace finch::system::frontEnds {

PluginFrontEnd::PluginFrontEnd() {
    util::FinTimer::globalManager = addPlugin(runtime::make<util::FinTimerManager>());
    tweens::FinTween::globalManager = addPlugin(runtime::make<tweens::FinTweenManager>());
    input::mouse::FinMouseEvent::globalManager = addPlugin(runtime::make<input::mouse::FinMouseEventManager>());
    text::FinInputText::globalManager = addPlugin(runtime::make<text::FinInputTextManager>());
}

bool PluginFrontEnd::removeAllIf(bool (*matches)(FinBasic*)) {
    bool removed = false;
    for (size_t i = list.size(); i-- > 0;) {
        if (matches(list[i].get())) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

bool PluginFrontEnd::removeAllByType(const runtime::ClassInfo* type) {
    bool removed = false;
    if (!type) return false;
    for (size_t i = list.size(); i-- > 0;) {
        const runtime::ClassInfo* own = list[i]->getClass();
        if (own && own->isSubclassOf(type)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

void PluginFrontEnd::update(double elapsed) {
    for (size_t i = 0; i < list.size(); ++i) {
        const runtime::Ref<FinBasic> plugin = list[i];
        if (plugin->exists && plugin->active) plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw() {
    for (size_t i = 0; i < list.size(); ++i) {
        const runtime::Ref<FinBasic> plugin = list[i];
        if (plugin->exists && plugin->visible) plugin->draw();
    }
}

}  // namespace finch::system::frontEnds

RUNTIME_REGISTER_CLASS(finch::system::frontEnds::PluginFrontEnd, "finch.system.frontEnds.PluginFrontEnd",
                       runtime::Object) {
    using finch::FinBasic;
    using finch::system::frontEnds::PluginFrontEnd;
    using runtime::Args;
    using runtime::Value;
    c.field("list", &PluginFrontEnd::list).field("drawOnTop", &PluginFrontEnd::drawOnTop);
    c.method("addPlugin", 1, [](PluginFrontEnd& p, Args a) {
        return Value(p.addPlugin(runtime::argOr<runtime::Ref<FinBasic>>(a, 0, nullptr)));
    });
    c.method("removeAllByType", 1, [](PluginFrontEnd& p, Args a) {
        return Value(p.removeAllByType(a.size() > 0 ? a[0].asClass() : nullptr));
    });
}
