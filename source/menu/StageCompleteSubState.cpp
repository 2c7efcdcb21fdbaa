#include "source/menu/StageCompleteSubState.h"

#include <algorithm>

#include "finch/FinG.h"
#include "finch/util/FinSave.h"
#include "runtime/ClassInfo.h"
#include "runtime/StringMap.h"
#include "source/Constants.h"
#include "source/SaveData.h"
#include "source/menu/MenuState.h"
#include "source/play/PlayState.h"

RUNTIME_REGISTER_CLASS(menu::StageCompleteSubState, "menu.StageCompleteSubState", menu::AbstractStageEndSubState) {
    using menu::StageCompleteSubState;
    c.constructor([](runtime::Args a) { return runtime::make<StageCompleteSubState>(runtime::arg<std::string>(a, 0)); });
    c.inherits({"onQuit"});
    c.field("nextMap", &StageCompleteSubState::nextMap);
    c.method("onNext", 0, [](StageCompleteSubState& s, runtime::Args) {
        s.onNext();
        return runtime::Value();
    });
}

namespace menu {

StageCompleteSubState::StageCompleteSubState(const std::string& map) : AbstractStageEndSubState("Stage Complete") {
    const std::vector<std::string>& maps = Constants::maps;
    const auto found = std::find(maps.begin(), maps.end(), map);
    // A map not in the list counts as index -1, so its next map is the first one.
    const auto index = found == maps.end() ? -1 : found - maps.begin();
    // The options are this panel's members, which a caller by name may keep after the panel is gone.
    if (index < static_cast<std::ptrdiff_t>(maps.size()) - 1) {
        nextMap = maps[static_cast<size_t>(index + 1)];
        addOption("Next", Action::bind(this, &StageCompleteSubState::onNext));
    }
    addOption("Quit", Action::bind(this, &StageCompleteSubState::onQuit));
    SaveData::set_stagesComplete(SaveData::get_stagesComplete() + 1);
    SaveData::get_stageCompleteFlag()->set(map, true);
    // Written now rather than only at a normal exit: a crash or a killed process keeps it.
    if (finch::FinG::save) finch::FinG::save->flush();
}

void StageCompleteSubState::onNext() {
    MenuState::switchTo([map = nextMap.value_or("")] { return runtime::make<play::PlayState>(map); });
}

}  // namespace menu
