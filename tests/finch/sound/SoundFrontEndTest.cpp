// The sound front end and the sound tray inside a running game: the volume setter and its
// listeners, mute and volume keys from the window's key reports, recycling, state switches,
// saved preferences and the tray's bars, slide and save.
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <limits>
#include <string>
#include <vector>

#include "SoundTestFixture.h"
#include "StageFixture.h"
#include "TempDir.h"
#include "finch/FinGame.h"
#include "finch/FinState.h"
#include "finch/input/gamepad/FinGamepadManager.h"
#include "finch/input/keyboard/FinKeyboard.h"
#include "finch/sound/FinSound.h"
#include "finch/system/ui/FinSoundTray.h"
#include "finch/util/FinSave.h"
#include "finch/util/_FinSave/FinSharedObject.h"
#include "finch/FinCamera.h"
#include "finch/system/frontEnds/BitmapFrontEnd.h"
#include "finch/system/frontEnds/CameraFrontEnd.h"
#include "heron/display/BitmapData.h"
#include "heron/desktop/NativeApplication.h"
#include "heron/media/SoundMixer.h"
#include "finch/text/FinInputText.h"
#include "finch/text/FinInputTextManager.h"
#include "heron/text/TextField.h"
#include "WaveOutputChild.h"
#include "../system/LogCapture.h"
#include "wren/utils/Resource.h"
#include "wren/system/System.h"

using finch::FinG;
using finch::FinGame;
using finch::sound::FinSound;
using finch::system::frontEnds::SoundFrontEnd;
using runtime::make;
using runtime::Ref;
using runtime::Value;

namespace {

constexpr int32_t SCAN = 1 << 30;
// The window's key codes of the volume keys on Linux.
constexpr int32_t kZero = 48, kEquals = 61, kMinus = 45;
constexpr int32_t kNumpadZero = SCAN + 98, kNumpadMinus = SCAN + 86, kNumpadPlus = SCAN + 87;

// A running game (no splash, 60 steps and draws a second) on a stage, its sound front end and
// tray made as the game makes them, with the mixer's channels emptied and the save slot's folder
// in a temporary directory.
struct SoundGame : testsupport::StageFixture {
    void SetUp() override {
        StageFixture::SetUp();
        heron::desktop::NativeApplication::__nativeApplication = nullptr;
        savedChannels = std::move(heron::media::SoundMixer::__soundChannels);
        heron::media::SoundMixer::__soundChannels.clear();
        savedInputs = FinG::inputs->list;
        savedStorage = wren::system::System::__applicationStorageDirectory;
        wren::system::System::__applicationStorageDirectory = dir.path() + "/data/Co/app/";
        finch::util::_FinSave::FinSharedObject::all.reset();
        FinG::save = make<finch::util::FinSave>();
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        stage->addChild(heron::Lib::get_current());
    }
    void TearDown() override {
        if (game && game->parent) game->parent->removeChild(game.get());
        game = nullptr;
        if (FinG::sound) FinG::sound->destroy(true);
        FinG::sound = nullptr;
        if (FinG::keys) FinG::keys->destroy();
        FinG::keys = nullptr;
        // Released here, not at exit, where the display layer's device registry is gone first.
        if (FinG::gamepads) FinG::gamepads->destroy();
        FinG::gamepads = nullptr;
        FinG::inputs->list = savedInputs;
        FinG::save = make<finch::util::FinSave>();
        finch::util::_FinSave::FinSharedObject::all.reset();
        wren::system::System::__applicationStorageDirectory = savedStorage;
        for (auto& channel : std::vector(heron::media::SoundMixer::__soundChannels)) channel->stop();
        heron::media::SoundMixer::__soundChannels = std::move(savedChannels);
        FinG::updateFramerate = 0;
        FinG::drawFramerate = 0;
        FinG::reset();
        StageFixture::TearDown();
    }

    void start() {
        clock = 0;
        game = make<FinGame>(0, 0, Value(), 60, 60, true);
        game->getTimer = [this] { return clock; };
        heron::Lib::get_current()->addChild(game.get());
        ASSERT_TRUE(FinG::sound);
        ASSERT_TRUE(game->soundTray);
    }
    // One stage frame 1000/60 ms later: exactly one update step.
    void step(int32_t ms = 17) {
        clock += ms;
        frame(ms);
    }
    void press(int32_t code) {
        window->onKeyDown->dispatch(code, 0);
        step();
        window->onKeyUp->dispatch(code, 0);
        step();
    }
    static runtime::Ref<heron::media::Sound> tone() {
        auto buffer = wren::media::AudioBuffer::fromBytes(testsupport::bytesOf(testsupport::makeWave(2, 16, 22050, 22050)));
        return heron::media::Sound::fromAudioBuffer(buffer);
    }

    Ref<FinGame> game;
    int32_t clock = 0;
    testsupport::TempDir dir;
    std::optional<std::string> savedStorage;
    std::vector<finch::system::frontEnds::InputFrontEnd::Entry> savedInputs;
    std::vector<Ref<heron::media::SoundChannel>> savedChannels;
};

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

TEST_F(SoundGame, TheGameMakesKeysSoundAndTrayAndUpdatesSoundsEveryStep) {
    start();
    ASSERT_TRUE(FinG::keys);
    EXPECT_EQ(FinG::inputs->list[savedInputs.size()].object.get(), FinG::keys.get()) << "the keyboard is the first input manager";
    EXPECT_EQ(game->getChildIndex(game->soundTray.get()), game->getChildIndex(game->_inputContainer.get()) + 1);
    auto& front = *FinG::sound;
    EXPECT_EQ(front.muteKeys, (std::vector<int32_t>{48, 96}));
    EXPECT_EQ(front.volumeDownKeys, (std::vector<int32_t>{189, 109}));
    EXPECT_EQ(front.volumeUpKeys, (std::vector<int32_t>{187, 107}));
    auto s = front.play(Value(tone()));
    ASSERT_TRUE(s->_channel);
    front.set_volume(0.5);
    step();
    EXPECT_DOUBLE_EQ(s->_channel->get_soundTransform()->volume, 0.5) << "the step updated the listed sound";
}

// The process ends from inside a running game with a looped sound playing, as a program that
// exits mid-game does: run only as the child of the test below.
TEST_F(SoundGame, ExitChild) {
    if (!std::getenv("QUOBBLER_SOUND_EXIT_CHILD")) GTEST_SKIP() << "runs only as the child of the exit test";
    start();
    const auto looped = FinG::sound->play(Value(tone()), 1, true);
    step();
    if (!looped->_channel || heron::media::SoundMixer::__soundChannels.empty()) std::_Exit(3);
    std::fflush(nullptr);
    std::exit(0);
}

// Nothing the exit releases reads what is already gone: the sounds stop while the mixer still
// lists them.
TEST_F(SoundGame, ExitingWithASoundPlayingEndsCleanly) {
    if (std::getenv("QUOBBLER_SOUND_EXIT_CHILD")) GTEST_SKIP();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* pipe =
        ::popen(("QUOBBLER_SOUND_EXIT_CHILD=1 '" + self + "' --gtest_filter=SoundGame.ExitChild 2>&1").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

TEST_F(SoundGame, SetVolumeClampsAndTellsListenersBeforeStoring) {
    start();
    auto& front = *FinG::sound;
    std::vector<std::string> heard;
    front.volumeHandler = [&](double v) { heard.push_back("handler " + Value(v).toString() + " stored " + Value(front.volume).toString()); };
    finch::util::_FinSignal::FinSignal1::Listener listener = [&](Value v) { heard.push_back("signal " + v.toString()); };
    front.onVolumeChange->add(listener);
    struct Case {
        double in;
        double stored;
        bool muted;
        const char* heard;
    };
    const Case cases[] = {{1.5, 1, false, "1"}, {-0.25, 0, false, "0"}, {0.3, 0.3, true, "0"}, {kNotANumber, 0, false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        front.volume = 0.7;
        front.muted = c.muted;
        heard.clear();
        EXPECT_EQ(front.set_volume(c.in), c.stored);
        EXPECT_EQ(front.volume, c.stored);
        EXPECT_EQ(heard, (std::vector<std::string>{std::string("handler ") + c.heard + " stored 0.7",
                                                   std::string("signal ") + c.heard}));
    }
    front.onVolumeChange->remove(listener);
}

TEST_F(SoundGame, VolumeKeysActOnReleaseOncePerStepAndShowTheTray) {
    start();
    auto& front = *FinG::sound;
    auto& tray = *game->soundTray;
    tray.silent = true;
    window->onKeyDown->dispatch(kMinus, 0);
    step();
    step();
    EXPECT_EQ(front.volume, 1) << "holding a key does nothing";
    EXPECT_FALSE(tray.active);
    window->onKeyUp->dispatch(kMinus, 0);
    step();
    EXPECT_DOUBLE_EQ(front.volume, 0.9);
    EXPECT_TRUE(tray.active);
    press(kNumpadMinus);
    EXPECT_DOUBLE_EQ(front.volume, 0.8);
    press(kEquals);
    EXPECT_DOUBLE_EQ(front.volume, 0.9);
    press(kNumpadPlus);
    EXPECT_DOUBLE_EQ(front.volume, 1);
    press(kZero);
    EXPECT_TRUE(front.muted);
    press(kNumpadZero);
    EXPECT_FALSE(front.muted);

    // Mute and volume-up released in one step: only mute.
    window->onKeyDown->dispatch(kZero, 0);
    window->onKeyDown->dispatch(kMinus, 0);
    step();
    window->onKeyUp->dispatch(kZero, 0);
    window->onKeyUp->dispatch(kMinus, 0);
    step();
    EXPECT_TRUE(front.muted);
    EXPECT_DOUBLE_EQ(front.volume, 1);

    // A volume key always unmutes.
    press(kMinus);
    EXPECT_FALSE(front.muted);
    EXPECT_DOUBLE_EQ(front.volume, 0.9);

    // Typing into a focused input text takes the keys; sounds are still updated.
    auto field = make<finch::text::FinInputText>(0, 0, 100, std::string("name"));
    field->startFocus();
    ASSERT_TRUE(finch::text::FinInputText::globalManager->get_isTyping());
    auto s = front.play(Value(tone()));
    front.set_volume(0.25);
    press(kMinus);
    EXPECT_DOUBLE_EQ(front.volume, 0.25);
    EXPECT_DOUBLE_EQ(s->_channel->get_soundTransform()->volume, 0.25);
    field->editable = false;
    press(kMinus);
    EXPECT_DOUBLE_EQ(front.volume, 0.15) << "a read-only text takes no keys";
    front.set_volume(0.25);
    field->destroy();

    // Without the tray enabled the keys still work.
    front.soundTrayEnabled = false;
    tray.active = false;
    press(kMinus);
    EXPECT_DOUBLE_EQ(front.volume, 0.15);
    EXPECT_FALSE(tray.active);
}

TEST_F(SoundGame, ChangeVolumeAndToggleMutedShowTheTrayUpOrDown) {
    start();
    auto& front = *FinG::sound;
    auto& tray = *game->soundTray;
    std::vector<std::string> played;
    // The tray's beep comes through the asset front end: record what it asks for.
    const auto savedGet = FinG::assets->getAssetUnsafe;
    FinG::assets->getAssetUnsafe = [&](std::string id, std::optional<std::string>, bool) {
        played.push_back(id);
        return Value();
    };
    tray.volumeUpSound = "up";
    tray.volumeDownSound = "down";
    front.muted = true;
    front.changeVolume(0.1);
    EXPECT_FALSE(front.muted);
    front.volume = 0;
    front.changeVolume(-0.1);
    EXPECT_EQ(front.volume, 0);
    front.toggleMuted();
    front.toggleMuted();
    front.showSoundTray();
    tray.silent = true;
    front.showSoundTray(true);
    FinG::assets->getAssetUnsafe = savedGet;
    EXPECT_EQ(played, (std::vector<std::string>{"up.ogg", "down.ogg", "up.ogg", "up.ogg", "down.ogg"}));
}

TEST_F(SoundGame, LoadAndPlayRecycleAndReportWhatIsMissing) {
    start();
    auto& front = *FinG::sound;
    {
        testsupport::LogCapture warnings;
        EXPECT_FALSE(front.load());
        ASSERT_EQ(warnings.texts.size(), 1u);
        EXPECT_EQ(warnings.texts[0], "FinG.sound.load() requires either\nan embedded sound or a URL to work.");
        EXPECT_EQ(front.list->length, 0) << "no sound was taken";
    }
    {
        testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
        auto silent = front.play(Value(std::string("nowhere")));
        ASSERT_TRUE(silent);
        EXPECT_EQ(errors.texts, (std::vector<std::string>{"Could not find a Sound asset with an ID of 'nowhere'."}));
        EXPECT_EQ(silent->get_group(), front.defaultSoundGroup.get());
        EXPECT_FALSE(silent->_channel);
    }
    int loaded = 0;
    auto held = front.load(Value(tone()), 0.5, false, nullptr, false, false, std::nullopt, nullptr, [&] { ++loaded; });
    EXPECT_EQ(loaded, 1) << "called at once for a loaded sound";
    EXPECT_FALSE(held->_channel) << "no auto-play";
    EXPECT_DOUBLE_EQ(held->_transform->volume, 0.5);
    front.load(Value(std::string("nowhere")), 1, false, nullptr, false, false, std::nullopt, nullptr, [&] { ++loaded; });
    EXPECT_EQ(loaded, 1) << "not called when nothing was loaded";

    auto kept = front.play(Value(tone()), 1, true);
    kept->persist = true;
    auto dropped = front.play(Value(tone()), 1, true);
    const int32_t before = front.list->length;
    game->_nextState = Value(runtime::DynamicFunction([](runtime::Args) { return Value(make<finch::FinState>()); }));
    step();
    EXPECT_TRUE(kept->_channel) << "a persistent sound survives the switch";
    EXPECT_FALSE(dropped->exists);
    EXPECT_EQ(front.list->length, before) << "destroyed sounds stay listed";
    auto next = front.play(Value(tone()));
    EXPECT_EQ(front.list->length, before) << "and are reused";
    FinG::reset();
    EXPECT_FALSE(kept->exists) << "a reset destroys persistent sounds too";
}

TEST_F(SoundGame, FocusPausesAndResumesTheListedSoundsAndTheMusic) {
    start();
    auto& front = *FinG::sound;
    auto effect = front.play(Value(tone()));
    front.music = make<FinSound>();
    front.music->loadEmbedded(Value(tone()), true)->play();
    game->onFocusLost(*make<heron::events::Event>("deactivate"));
    EXPECT_TRUE(effect->_paused);
    EXPECT_TRUE(front.music->_paused);
    game->onFocus(*make<heron::events::Event>("activate"));
    EXPECT_TRUE(effect->_channel);
    EXPECT_TRUE(front.music->_channel);
}

TEST_F(SoundGame, SavedPreferencesCountOnlyWhenTheyMakeSense) {
    struct Case {
        const char* name;
        Value volume, mute;
        double expectedVolume;
        bool expectedMute;
        int announcements;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"volume and mute", Value(0.3), Value(true), 0.3, true, 1},
        {"numeric mute", Value(2.0), Value(1), 1, true, 1},
        {"absent", Value(), Value(), 1, false, 0},
        {"text", Value(std::string("0.3")), Value(std::string("true")), 1, false, 0},
        {"not finite", Value(inf), Value(false), 1, false, 0},
        {"NaN", Value(kNotANumber), Value(0), 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finch::util::_FinSave::FinSharedObject::all.reset();
        FinG::save = make<finch::util::FinSave>();
        ASSERT_TRUE(FinG::save->bind(std::string(c.name), std::string("Co")));
        if (!c.volume.isNull()) FinG::save->data.setField("volume", c.volume);
        if (!c.mute.isNull()) FinG::save->data.setField("mute", c.mute);
        // The constructor restores them; a listener can only watch a second restore.
        auto front = make<SoundFrontEnd>();
        std::vector<double> told;
        finch::util::_FinSignal::FinSignal1::Listener listener = [&](Value v) { told.push_back(v.toFloat()); };
        front->onVolumeChange->add(listener);
        front->volume = 1;
        front->muted = false;
        front->loadSavedPrefs();
        EXPECT_DOUBLE_EQ(front->volume, c.expectedVolume);
        EXPECT_EQ(front->muted, c.expectedMute);
        EXPECT_EQ(static_cast<int>(told.size()), c.announcements);
        if (c.announcements == 1) {
            EXPECT_DOUBLE_EQ(told[0], c.expectedVolume) << "the volume is told before the mute is set";
        }
    }
}

TEST_F(SoundGame, TrayLightsBarsByTenthsRoundedHalfUp) {
    start();
    auto& front = *FinG::sound;
    auto& tray = *game->soundTray;
    tray.silent = true;
    struct Case {
        double volume;
        bool muted;
        int lit;
    };
    const Case cases[] = {{0.75, false, 8}, {0.74, false, 7}, {1, false, 10}, {1, true, 0}, {0, false, 0}, {0.05, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << (c.muted ? " muted" : ""));
        front.volume = c.volume;
        front.muted = c.muted;
        tray.show();
        int lit = 0;
        for (const auto& bar : tray._bars) lit += bar->get_alpha() == 1 ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
        for (const auto& bar : tray._bars) EXPECT_TRUE(bar->get_alpha() == 1 || bar->get_alpha() == 0.5);
    }
    front.muted = false;
    front.volume = 1;
    for (int i = 0; i < 10; ++i) front.changeVolume(-0.1);
    EXPECT_GT(front.volume, 0) << "ten steps of 0.1 do not reach 0 exactly";
    EXPECT_LT(front.volume, 1e-15);
    int lit = 0;
    for (const auto& bar : tray._bars) lit += bar->get_alpha() == 1 ? 1 : 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(SoundGame, TrayIsABoxOfRisingBarsCentredAtTheTop) {
    start();
    auto& tray = *game->soundTray;
    EXPECT_FALSE(tray.get_visible());
    EXPECT_EQ(tray.get_y(), -tray.get_height()) << "hidden just above the top edge";
    EXPECT_EQ(tray.get_scaleX(), 2);
    EXPECT_EQ(tray.get_x(), (400 - 160) * 0.5 - game->get_x());
    ASSERT_EQ(tray.get_numChildren(), 12);
    auto* background = dynamic_cast<heron::display::Bitmap*>(tray.getChildAt(0));
    ASSERT_TRUE(background);
    auto data = background->get_bitmapData();
    EXPECT_EQ(data->width, 80);
    EXPECT_EQ(data->height, 30);
    EXPECT_EQ(data->getPixel32(40, 15), 0x7F000000u);
    auto* label = dynamic_cast<heron::text::TextField*>(tray.getChildAt(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->get_text(), u"VOLUME");
    EXPECT_EQ(label->get_y(), 16);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const auto& bar = tray._bars[static_cast<size_t>(i - 1)];
        EXPECT_EQ(bar.get(), tray.getChildAt(i + 1));
        EXPECT_EQ(bar->get_x(), 10 + 6 * (i - 1));
        EXPECT_EQ(bar->get_y() + bar->get_bitmapData()->height, 15) << "every bar ends at 15";
        EXPECT_EQ(bar->get_bitmapData()->width, 4);
        EXPECT_EQ(bar->get_bitmapData()->getPixel32(0, 0), 0xFFFFFFFFu);
    }
    tray.set_y(7);
    stage->stageWidth = 1000;
    game->resizeGame(1000, 300);
    EXPECT_EQ(tray.get_x(), (1000 - 160) * 0.5 - game->get_x());
    EXPECT_EQ(tray.get_y(), 7) << "a resize recentres only horizontally";
}

TEST_F(SoundGame, TraySlidesOutAfterASecondAndOnlyThenSavesThePreferences) {
    ASSERT_TRUE(FinG::save->bind(std::string("prefs"), std::string("Co")));
    start();
    auto& front = *FinG::sound;
    auto& tray = *game->soundTray;
    tray.silent = true;
    front.set_volume(0.4);
    front.toggleMuted();
    EXPECT_TRUE(tray.active);
    EXPECT_EQ(tray.get_y(), 0);
    const double height = tray.get_height();
    tray.update(999);
    EXPECT_EQ(tray.get_y(), 0) << "the timer still runs";
    tray.update(2);
    EXPECT_EQ(tray.get_y(), 0) << "this frame only used up the timer";
    tray.update(100);
    EXPECT_DOUBLE_EQ(tray.get_y(), -0.05 * height) << "100 ms slide 5 % of the height";
    EXPECT_FALSE(FinG::save->data.hasField("volume")) << "nothing saved while visible";
    // The game drives it on every frame, even while paused.
    FinG::vcr->paused = true;
    for (int i = 0; i < 200 && tray.active; ++i) step(20);
    FinG::vcr->paused = false;
    EXPECT_FALSE(tray.active);
    EXPECT_FALSE(tray.get_visible());
    EXPECT_EQ(FinG::save->data.field("volume").toFloat(), 0.4);
    EXPECT_EQ(FinG::save->data.field("mute").toBool(), true);
    // A new front end restores them from the slot.
    auto restored = make<SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(restored->volume, 0.4);
    EXPECT_TRUE(restored->muted);
}

TEST_F(SoundGame, BeepChild) {
    const char* which = std::getenv("QUOBBLER_SOUNDTRAY_CHILD");
    if (!which) GTEST_SKIP() << "runs only as the child of the beep test";
    start();
    // The framework's own beep, from the executable's embedded resources.
    const auto savedExists = FinG::assets->exists;
    const auto savedGet = FinG::assets->getAssetUnsafe;
    FinG::assets->exists = [](std::string id, std::optional<std::string>) { return id == "finch/sounds/beep.ogg"; };
    FinG::assets->getAssetUnsafe = [](std::string id, std::optional<std::string>, bool) {
        if (id != "finch/sounds/beep.ogg") return Value();
        auto bytes = wren::utils::Resource::getBytes("__ASSET__:file___ASSET__finch_sounds_beep_ogg");
        return Value(heron::media::Sound::fromAudioBuffer(wren::media::AudioBuffer::fromBytes(bytes)));
    };
    window->onKeyDown->dispatch(kEquals, 0);
    step();
    window->onKeyUp->dispatch(kEquals, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < end) {
        step(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(game->soundTray->active);
    EXPECT_EQ(FinG::sound->list->length, 1) << "the beep was played through the front end";
    FinG::assets->exists = savedExists;
    FinG::assets->getAssetUnsafe = savedGet;
    for (auto& channel : std::vector(heron::media::SoundMixer::__soundChannels)) channel->stop();
    // The child ends here without the fixture's tear-down: the camera's screen graphic and the
    // cache go first, or they outlive the statics that hold them.
    while (!FinG::cameras->list.empty()) FinG::cameras->remove(FinG::cameras->list.front());
    FinG::camera = nullptr;
    FinG::bitmap->reset();
    app->__backend->exit();
}

TEST_F(SoundGame, TheVolumeKeysBeepIsHeard) {
    if (std::getenv("QUOBBLER_SOUNDTRAY_CHILD")) GTEST_SKIP();
    const auto out = testsupport::recordChildOutput("QUOBBLER_SOUNDTRAY_CHILD", "beep", "SoundGame.BeepChild");
    ASSERT_TRUE(out.ok()) << "child status " << out.status << " " << out.decoded.error;
    const auto left = out.firstChannel();
    size_t loud = 0;
    for (int16_t s : left) loud += std::abs(static_cast<int>(s)) > 2000 ? 1 : 0;
    EXPECT_GT(static_cast<double>(loud) / out.decoded.sampleRate, 0.02) << "some tens of milliseconds of beep";
}

}  // namespace
