#include "finch/system/FinSplash.h"

#include "finch/FinG.h"
#include "finch/FinGame.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/sound/FinSound.h"
#include "finch/system/FinAssets.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "finch/system/frontEnds/SoundFrontEnd.h"
#include "finch/tweens/FinEase.h"
#include "finch/tweens/FinTween.h"
#include "finch/tweens/misc/VarTween.h"
#include "finch/util/FinTimer.h"
#include "heron/Lib.h"
#include "heron/display/Graphics.h"
#include "heron/display/MovieClip.h"
#include "heron/display/Sprite.h"
#include "heron/display/Stage.h"
#include "heron/media/Sound.h"
#include "heron/text/TextField.h"
#include "heron/text/TextFormat.h"
#include "heron/text/TextFormatAlign.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/NullReference.h"
#include "runtime/Ref.h"

namespace finch::system {

using runtime::Ref;

namespace {

const char16_t* const kWord = u"Framelark";

// A filled polygon through the points, back to the first; the splash draws only once it has made
// its picture.
void piece(heron::display::Graphics* graphics, int32_t color, std::initializer_list<std::pair<double, double>> points) {
    if (!graphics) runtime::throwNullReference();
    heron::display::Graphics& g = *graphics;
    g.beginFill(color, 1);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) g.moveTo(x, y);
        else g.lineTo(x, y);
        first = false;
    }
    g.endFill();
}

heron::display::Stage* stageOfRoot() {
    heron::display::MovieClip* root = heron::Lib::get_current();
    return root ? root->stage : nullptr;
}

}  // namespace

FinSplash::FinSplash(const runtime::Value& next) : nextState(next) {}

FinSplash::~FinSplash() = default;

void FinSplash::create() {
    _cachedBgColor = FinG::cameras->get_bgColor();
    FinG::cameras->set_bgColor(util::color::BLACK);
    _cachedTimestep = FinG::fixedTimestep;
    FinG::fixedTimestep = false;
    _cachedAutoPause = FinG::autoPause;
    FinG::autoPause = false;
    if (FinG::keys) FinG::keys->enabled = false;

    _times = {0.041, 0.184, 0.334, 0.495, 0.636};
    _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = {[this] { drawGreen(); }, [this] { drawYellow(); }, [this] { drawRed(); }, [this] { drawBlue(); },
                  [this] { drawLightBlue(); }};
    const runtime::Weak<FinSplash> weak(this);
    for (double time : _times) {
        auto timer = runtime::make<util::FinTimer>();
        timer->start(time, util::FinTimer::Callback([weak](Ref<util::FinTimer> done) {
                         if (Ref<FinSplash> self = weak.lock()) self->timerCallback(done);
                     }),
                     1);
    }

    heron::display::Stage* stage = stageOfRoot();
    const int32_t stageWidth = stage ? stage->stageWidth : 0;
    const int32_t stageHeight = stage ? stage->stageHeight : 0;
    _sprite = runtime::make<heron::display::Sprite>();
    if (stage) stage->addChild(_sprite.get());
    _gfx = Ref<heron::display::Graphics>(&_sprite->get_graphics());
    _text = runtime::make<heron::text::TextField>();
    _text->set_selectable(false);
    _text->set_embedFonts(true);
    _text->set_defaultTextFormat(runtime::make<heron::text::TextFormat>(FinAssets::FONT_DEFAULT, 16, 0xFFFFFF, std::nullopt,
                                                                        std::nullopt, std::nullopt, std::nullopt,
                                                                        std::nullopt, heron::text::TextFormatAlign::CENTER));
    _text->set_text(std::u16string(kWord));
    if (stage) stage->addChild(_text.get());
    onResize(stageWidth, stageHeight);

    if (!muted && FinG::sound) {
        Ref<sound::FinSound> intro = FinG::sound->load(runtime::Value(FinAssets::getSoundAddExtension("finch/sounds/finch")));
        if (intro) intro->play();
    }
}

void FinSplash::timerCallback(const Ref<util::FinTimer>&) {
    if (_curPart < 0 || _curPart >= static_cast<int32_t>(_functions.size()) || !_text) return;
    const size_t part = static_cast<size_t>(_curPart);
    _functions[part]();
    _text->set_textColor(_colors[part]);
    _text->set_text(std::u16string(kWord));
    ++_curPart;
    if (_curPart == 5) {
        const runtime::Weak<FinSplash> weak(this);
        auto fade = [](const runtime::Value& onComplete) {
            auto options = runtime::make<runtime::DynamicObject>();
            options->set("ease", runtime::toValue(tweens::FinTween::Ease([](double t) { return tweens::FinEase::quadOut(t); })));
            if (!onComplete.isNull()) options->set("onComplete", onComplete);
            return options;
        };
        auto to = [] {
            runtime::Value values = runtime::Value::object();
            values.setField("alpha", runtime::Value(0.0));
            return values;
        };
        const runtime::Value done = runtime::toValue(tweens::FinTween::Callback([weak](Ref<tweens::FinTween>) {
            if (Ref<FinSplash> self = weak.lock()) self->complete();
        }));
        tweens::FinTween::tween(runtime::Value(_sprite), to(), 3.0, fade(done));
        tweens::FinTween::tween(runtime::Value(_text), to(), 3.0, fade(runtime::Value()));
    }
}

void FinSplash::drawGreen() {
    piece(_gfx.get(), 0x00B922, {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}});
}

void FinSplash::drawYellow() {
    piece(_gfx.get(), 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}});
}

void FinSplash::drawRed() { piece(_gfx.get(), 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}}); }

void FinSplash::drawBlue() { piece(_gfx.get(), 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}}); }

void FinSplash::drawLightBlue() {
    piece(_gfx.get(), 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}});
}

void FinSplash::onResize(int32_t width, int32_t height) {
    Ref<FinGame> game = FinG::game.lock();
    const double gx = game ? game->get_scaleX() : 1;
    const double gy = game ? game->get_scaleY() : 1;
    if (!_sprite || !_text) return;
    _sprite->set_x(width * 0.5);
    _sprite->set_y(height * 0.5 - 20 * gy);
    _text->set_width(width / gx);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * gy);
    _text->set_scaleX(gx);
    _sprite->set_scaleX(gx);
    _text->set_scaleY(gy);
    _sprite->set_scaleY(gy);
}

void FinSplash::complete() { FinG::switchState(nextState); }

void FinSplash::startOutro(const runtime::Function<void()>& onOutroComplete) {
    FinG::cameras->set_bgColor(_cachedBgColor);
    FinG::fixedTimestep = _cachedTimestep;
    FinG::autoPause = _cachedAutoPause;
    if (FinG::keys) FinG::keys->enabled = true;
    if (_sprite && _sprite->parent) _sprite->parent->removeChild(_sprite.get());
    if (_text && _text->parent) _text->parent->removeChild(_text.get());
    FinState::startOutro(onOutroComplete);
}

void FinSplash::destroy() {
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    FinState::destroy();
}

}  // namespace finch::system

RUNTIME_REGISTER_CLASS(finch::system::FinSplash, "finch.system.FinSplash", finch::FinState) {
    using finch::system::FinSplash;
    using runtime::Args;
    c.field("_sprite", &FinSplash::_sprite).field("_gfx", &FinSplash::_gfx).field("_text", &FinSplash::_text);
    c.field("_times", &FinSplash::_times).field("_colors", &FinSplash::_colors).field("_curPart", &FinSplash::_curPart);
    c.field("_cachedBgColor", &FinSplash::_cachedBgColor).field("_cachedTimestep", &FinSplash::_cachedTimestep);
    c.field("_cachedAutoPause", &FinSplash::_cachedAutoPause).field("nextState", &FinSplash::nextState);
    c.staticField("muted", &FinSplash::muted);
    c.method("timerCallback", &FinSplash::timerCallback, runtime::mayBeNull<0>)
        .method("complete", &FinSplash::complete);
    c.method("drawGreen", &FinSplash::drawGreen).method("drawYellow", &FinSplash::drawYellow);
    c.method("drawRed", &FinSplash::drawRed).method("drawBlue", &FinSplash::drawBlue);
    c.method("drawLightBlue", &FinSplash::drawLightBlue);
    c.constructor([](Args a) { return runtime::make<FinSplash>(runtime::arg<runtime::Value>(a, 0)); });
}
