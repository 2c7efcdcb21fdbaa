#include "finch/system/ui/FinSoundTray.h"

#include <cmath>

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/sound/FinSound.h"
#include "finch/system/FinAssets.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/util/FinSave.h"
#include "finch/util/FinSaveStatus.h"
#include "heron/display/BitmapData.h"
#include "heron/display/Stage.h"
#include "heron/media/Sound.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Limits.h"

namespace finch::system::ui {

FinSoundTray::FinSoundTray() {
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    auto background = runtime::make<heron::display::Bitmap>(runtime::make<heron::display::BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background.get());

    auto label = runtime::make<heron::text::TextField>();
    label->set_width(background->get_width());
    label->set_height(background->get_height());
    label->set_multiline(true);
    label->set_wordWrap(true);
    label->set_selectable(false);
    label->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(FinAssets::FONT_DEFAULT, 10, 0xFFFFFF, std::nullopt,
                                                                          std::nullopt, std::nullopt, std::nullopt,
                                                                          std::nullopt, heron::text::TextFormatAlign::CENTER));
    addChild(label.get());
    label->set_text(u"VOLUME");
    label->set_y(16);

    for (int32_t i = 1; i <= 10; ++i) {
        auto bar = runtime::make<heron::display::Bitmap>(runtime::make<heron::display::BitmapData>(4, i, false, 0xFFFFFFFF));
        bar->set_x(10 + 6 * (i - 1));
        bar->set_y(15 - i);
        addChild(bar.get());
        _bars.push_back(bar);
    }
    set_y(-get_height());
    set_visible(false);
}

void FinSoundTray::show(bool up) {
    if (!silent) {
        runtime::Ref<heron::media::Sound> sound = FinAssets::getSoundAddExtension(up ? volumeUpSound : volumeDownSound);
        if (sound && FinG::sound) {
            if (runtime::Ref<sound::FinSound> played = FinG::sound->load(runtime::Value(sound))) played->play();
        }
    }
    _timer = 1;
    set_y(0);
    set_visible(true);
    active = true;
    const frontEnds::SoundFrontEnd* front = FinG::sound.get();
    // The volume is a number any caller by name can write: the bars lit are 0 to 10 of them.
    int32_t lit = front ? runtime::clampToInt32(std::floor(front->volume * 10 + 0.5), 0, 10) : 0;
    if (front && front->muted) lit = 0;
    for (size_t k = 0; k < _bars.size(); ++k) _bars[k]->set_alpha(static_cast<int32_t>(k) < lit ? 1 : 0.5);
}

void FinSoundTray::update(double ms) {
    if (_timer > 0) {
        _timer -= ms / 1000;
        return;
    }
    const double height = get_height();
    if (get_y() <= -height) return;
    set_y(get_y() - height * (ms / 1000) * 0.5);
    if (get_y() > -height) return;
    set_visible(false);
    active = false;
    const runtime::Ref<util::FinSave> save = FinG::save;
    if (save && FinG::sound && util::save::indexOf(save->status, util::finSaveStatusEnum()) == util::save::BOUND &&
        !save->data.isNull()) {
        save->data.setField("mute", runtime::Value(FinG::sound->muted));
        save->data.setField("volume", runtime::Value(FinG::sound->volume));
        save->flush();
    }
}

void FinSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    heron::display::Stage* stage = FinG::get_stage();
    const double stageWidth = stage ? stage->stageWidth : 0;
    FinGame* game = FinG::game.get();
    set_x((stageWidth - _width * _defaultScale) * 0.5 - (game ? game->get_x() : 0));
}

}  // namespace finch::system::ui

RUNTIME_REGISTER_CLASS(finch::system::ui::FinSoundTray, "finch.system.ui.FinSoundTray", heron::display::Sprite) {
    using finch::system::ui::FinSoundTray;
    using runtime::Args;
    c.field("active", &FinSoundTray::active).field("_timer", &FinSoundTray::_timer).field("_bars", &FinSoundTray::_bars);
    c.field("_width", &FinSoundTray::_width).field("_defaultScale", &FinSoundTray::_defaultScale);
    c.field("volumeUpSound", &FinSoundTray::volumeUpSound).field("volumeDownSound", &FinSoundTray::volumeDownSound);
    c.field("silent", &FinSoundTray::silent);
    c.method("show", 1, [](FinSoundTray& t, Args a) {
        t.show(runtime::argOr(a, 0, false));
        return runtime::Value();
    });
    c.method("update", &FinSoundTray::update).method("screenCenter", &FinSoundTray::screenCenter);
}
