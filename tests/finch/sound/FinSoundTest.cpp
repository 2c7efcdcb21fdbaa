// Framework sounds and groups: the four states, the volume product, focus pausing, completion,
// looping at an end time, distance attenuation and pan, and group membership.
#include <cmath>
#include <cstdint>
#include <limits>

#include "AllocationCount.h"
#include "SoundTestFixture.h"
#include "finch/FinObject.h"
#include "finch/sound/FinSound.h"
#include "finch/sound/FinSoundGroup.h"
#include "heron/events/Event.h"
#include "heron/media/SoundChannel.h"
#include "runtime/ClassInfo.h"
#include "runtime/Weak.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/media/AudioSource.h"
#include "wren/system/Timer.h"
#include "../system/LogCapture.h"

using finch::sound::FinSound;
using finch::sound::FinSoundGroup;
using runtime::make;
using runtime::Ref;
using sound_test::SoundTest;

namespace {

// exists / active / has a channel / paused
std::string stateOf(const FinSound& s) {
    return std::string(s.exists ? "E" : "-") + (s.active ? "A" : "-") + (s._channel ? "C" : "-") + (s._paused ? "P" : "-");
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST_F(SoundTest, StatesFollowLoadPlayPauseResumeAndRelease) {
    auto s = make<FinSound>();
    EXPECT_EQ(stateOf(*s), "----") << "a new sound is released";
    EXPECT_EQ(s->_transform->volume, 1);

    s->loadEmbedded(runtime::Value(tone(22050)));
    EXPECT_EQ(stateOf(*s), "E---") << "loaded";
    EXPECT_EQ(s->_length, 1000);
    ASSERT_TRUE(s->endTime);
    EXPECT_EQ(*s->endTime, 1000);

    s->play(false, 250, 900.0);
    EXPECT_EQ(stateOf(*s), "EAC-") << "playing";
    EXPECT_EQ(s->_time, 250);
    ASSERT_TRUE(s->endTime);
    EXPECT_EQ(*s->endTime, 900);
    auto* first = s->_channel.get();
    s->play(false, 0, 100.0);
    EXPECT_EQ(s->_channel.get(), first) << "play on a playing sound changes nothing";
    EXPECT_EQ(*s->endTime, 900) << "not even the end time";

    s->pause();
    EXPECT_EQ(stateOf(*s), "E--P") << "paused";
    EXPECT_GE(s->_time, 250);
    const double pausedAt = s->_time;
    s->play();
    EXPECT_EQ(stateOf(*s), "EAC-");
    EXPECT_EQ(s->_time, pausedAt) << "play without restart continues a paused sound";
    EXPECT_FALSE(s->endTime) << "a plain play plays to the end";

    s->pause();
    s->play(true, 40);
    EXPECT_EQ(s->_time, 40) << "restart starts at startAt even when paused";

    s->kill();
    EXPECT_EQ(stateOf(*s), "----") << "kill stops and rewinds";
    EXPECT_EQ(s->_time, 0);
    EXPECT_TRUE(s->_sound) << "kill keeps the loaded sound";
    s->init();
    EXPECT_EQ(stateOf(*s), "E---") << "init makes it exist again";

    s->destroy();
    EXPECT_EQ(stateOf(*s), "----");
    EXPECT_FALSE(s->_sound);
    EXPECT_FALSE(s->_transform);
    EXPECT_TRUE(heron::media::SoundMixer::__soundChannels.empty()) << "no channel is left playing";
}

TEST_F(SoundTest, CompletionLoopsRewindsOrReleases) {
    struct Case {
        const char* name;
        bool looped;
        bool autoDestroy;
        const char* state;
        double time;
    };
    const Case cases[] = {
        {"looped", true, false, "EAC-", 120},
        {"stopped", false, false, "E---", 0},
        {"auto-destroyed", false, true, "----", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<FinSound>();
        int completions = 0;
        s->loadEmbedded(runtime::Value(tone()), c.looped, c.autoDestroy, [&completions] { ++completions; });
        s->loopTime = 120;
        // Already past its end time: the first update completes it.
        s->play(false, 500, 400.0);
        s->update(0.016);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(stateOf(*s), c.state);
        EXPECT_EQ(s->_time, c.time);
        if (c.looped) {
            ASSERT_TRUE(s->endTime);
            EXPECT_EQ(*s->endTime, 400) << "the loop keeps its end time";
        }
        if (c.autoDestroy) {
            EXPECT_FALSE(s->_sound);
        }
        s->destroy();
    }
}

TEST_F(SoundTest, ChannelVolumeIsMuteTimesFrontEndTimesGroupTimesOwn) {
    struct Case {
        bool muted;
        double front, group, own, expected;
    };
    const Case cases[] = {
        {false, 1, 1, 1, 1},        {false, 0.5, 1, 0.5, 0.25}, {false, 0.5, 0.5, 0.5, 0.125},
        {true, 1, 1, 1, 0},         {false, 1, 1.5, 0.5, 0.75}, {false, 1, 1, 2, 1},
        {false, 1, 1, -1, 0},       {false, 1, kNaN, 1, 0},     {false, 1, 1, kNaN, 0},
    };
    auto& front = *finch::FinG::sound;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.muted << " " << c.front << " " << c.group << " " << c.own);
        front.muted = c.muted;
        front.volume = c.front;
        auto group = make<FinSoundGroup>();
        auto s = make<FinSound>();
        s->loadEmbedded(runtime::Value(tone()));
        group->add(s);
        group->set_volume(c.group);
        const double returned = s->set_volume(c.own);
        if (!std::isnan(c.own)) {
            EXPECT_EQ(returned, c.own) << "the setter returns what it was given";
        }
        s->play();
        s->update(0.016);
        EXPECT_DOUBLE_EQ(s->_transform->volume, c.expected);
        EXPECT_DOUBLE_EQ(channelVolume(s->_channel.get()), c.expected);
        s->destroy();
    }
    front.muted = false;
    front.volume = 1;
}

TEST_F(SoundTest, FrontEndChangesReachAPlayingSoundAtItsNextUpdate) {
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(tone()))->play();
    finch::FinG::sound->set_volume(0.4);
    EXPECT_DOUBLE_EQ(channelVolume(s->_channel.get()), 1);
    s->update(0.016);
    EXPECT_DOUBLE_EQ(channelVolume(s->_channel.get()), 0.4);
    finch::FinG::sound->toggleMuted();
    s->update(0.016);
    EXPECT_DOUBLE_EQ(channelVolume(s->_channel.get()), 0);
    EXPECT_EQ(s->amplitude, 0) << "no amplitude while silent";
    s->destroy();
}

TEST_F(SoundTest, ProximityAttenuatesAndPansAndARadiusOfZeroDoesNeither) {
    struct Case {
        double x, targetX, radius;
        bool pan;
        double factor, expectedPan;
    };
    const Case cases[] = {
        {0, 0, 100, true, 1, 0},     {50, 0, 100, true, 0.5, 0.5}, {-25, 0, 100, true, 0.75, -0.25},
        {300, 0, 100, true, 0, 1},   {-300, 0, 100, true, 0, -1},  {50, 0, 100, false, 0.5, 0},
        {50, 0, 0, true, 1, 0},      {50, 0, -5, true, 1, 0},      {50, 0, kNaN, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.targetX << " " << c.radius << " " << c.pan);
        auto target = make<finch::FinObject>(c.targetX, 0);
        auto s = make<FinSound>();
        s->loadEmbedded(runtime::Value(tone()))->play();
        s->x = c.x;
        s->_target = target;
        s->_radius = c.radius;
        s->_proximityPan = c.pan;
        s->update(0.016);
        EXPECT_DOUBLE_EQ(s->_volumeAdjust, c.factor);
        EXPECT_DOUBLE_EQ(s->_transform->pan, c.expectedPan);
        EXPECT_DOUBLE_EQ(channelVolume(s->_channel.get()), c.factor);
        s->destroy();
    }
}

TEST_F(SoundTest, FocusLossPausesAndFocusResumesOnlyWhatWasPlaying) {
    auto playing = make<FinSound>();
    auto pausedByProgram = make<FinSound>();
    playing->loadEmbedded(runtime::Value(tone()))->play();
    pausedByProgram->loadEmbedded(runtime::Value(tone()))->play();
    pausedByProgram->pause();
    for (auto* s : {playing.get(), pausedByProgram.get()}) s->onFocusLost();
    EXPECT_EQ(stateOf(*playing), "E--P");
    EXPECT_EQ(stateOf(*pausedByProgram), "E--P");
    for (auto* s : {playing.get(), pausedByProgram.get()}) s->onFocus();
    EXPECT_EQ(stateOf(*playing), "EAC-");
    EXPECT_EQ(stateOf(*pausedByProgram), "E--P") << "a sound the program paused stays paused";
    playing->destroy();
    pausedByProgram->destroy();
}

TEST_F(SoundTest, AnUnknownIdentifierLogsAndLeavesASilentSound) {
    testsupport::LogCapture errors(finch::system::debug::log::LogStyle::ERROR);
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(std::string("no/such/sound")));
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_EQ(errors.texts[0], "Could not find a Sound asset with an ID of 'no/such/sound'.");
    EXPECT_EQ(stateOf(*s), "E---");
    s->play();
    EXPECT_EQ(stateOf(*s), "E---") << "nothing to play";
    EXPECT_EQ(s->_length, 0);
    EXPECT_EQ(s->loadEmbedded(runtime::Value()), s.get()) << "a null asset changes nothing";
    EXPECT_EQ(stateOf(*s), "E---");
}

TEST_F(SoundTest, GroupsHoldASoundOnceAndMoveItBetweenThem) {
    auto a = make<FinSoundGroup>(0.5);
    auto b = make<FinSoundGroup>(2);
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(tone()));
    s->set_volume(0.4);
    EXPECT_TRUE(a->add(s));
    EXPECT_FALSE(a->add(s));
    EXPECT_DOUBLE_EQ(s->_transform->volume, 0.2);
    EXPECT_TRUE(b->add(s));
    EXPECT_TRUE(a->sounds.empty()) << "moved out of the first group";
    EXPECT_EQ(s->get_group(), b.get());
    EXPECT_DOUBLE_EQ(s->_transform->volume, 0.8) << "a group above 1 raises the sound above its own volume";
    EXPECT_FALSE(a->remove(s));
    EXPECT_TRUE(b->remove(s));
    EXPECT_EQ(s->get_group(), nullptr);
    EXPECT_DOUBLE_EQ(s->_transform->volume, 0.4);
    b->add(s);
    s->destroy();
    EXPECT_TRUE(b->sounds.empty()) << "destroy leaves the group";
}

// The game's effects as between turns: the front end plays a sound whose last playback has ended,
// taking the same framework sound, channel and audio source again, and allocates nothing.
TEST_F(SoundTest, AWarmPlayOfAnEndedSoundThroughTheFrontEndAllocatesNothing) {
    auto sound = tone(2205);
    // Every timer due at once: the playback's completion comes from the next update.
    const auto endPlayback = [&] {
        for (auto& t : wren::system::Timer::runningTimers)
            if (t) t->nextFireTime = -1e300;
        app->__backend->updateTimer();
    };
    for (int i = 0; i < 3; ++i) {
        auto played = finch::FinG::sound->play(runtime::Value(sound));
        ASSERT_TRUE(played->_channel);
        endPlayback();
        ASSERT_FALSE(played->exists) << "an effect lets go of itself when it ends";
    }
    const int32_t sounds = finch::FinG::sound->list->length;
    ASSERT_TRUE(testsupport::allocationCountWorks());

    testsupport::AllocationCount count;
    auto played = finch::FinG::sound->play(runtime::Value(sound));
    EXPECT_EQ(count.stop(), 0);

    EXPECT_EQ(finch::FinG::sound->list->length, sounds);
    ASSERT_TRUE(played->_channel && played->_channel->__isValid);
    EXPECT_TRUE(played->active);
    endPlayback();
    EXPECT_FALSE(played->exists);
    EXPECT_FALSE(played->_channel);
}

// A start time that is no place in the sound starts at the nearest one: NaN at the start, as 0
// does, and one past the int's range at that end of it, never at the low bits of a conversion.
TEST_F(SoundTest, AStartTimeThatIsNoPlaceInTheSoundStartsAtTheNearestOne) {
    struct Case {
        const char* name;
        double startAt;
        int32_t offset;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"NaN", kNaN, 0}, {"infinity", inf, INT32_MAX}, {"1e300", 1e300, INT32_MAX}, {"-infinity", -inf, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<FinSound>();
        s->loadEmbedded(runtime::Value(tone()));
        s->play(false, c.startAt);
        ASSERT_TRUE(s->_channel && s->_channel->__audioSource);
        const auto& source = *s->_channel->__audioSource;
        EXPECT_EQ(source.offset, c.offset);
        if (c.offset == 0) {
            EXPECT_TRUE(source.__backend->playing) << "it plays from the start, as 0 does";
            ASSERT_TRUE(source.__backend->timer);
            EXPECT_EQ(source.__backend->timer->interval, 1000);
            EXPECT_EQ(s->_channel->get_position(), 0);
        }
        s->destroy();
    }
}

// A sound whose channel was written away by name cannot take its stop listener off the channel it
// played on: that channel's completion, once the sound is gone, reaches it no more.
TEST_F(SoundTest, AChannelsCompletionAfterItsSoundIsGoneReachesNoSound) {
    auto s = make<FinSound>();
    s->loadEmbedded(runtime::Value(tone(22050)));
    s->play();
    const Ref<heron::media::SoundChannel> channel = s->_channel;
    ASSERT_TRUE(channel);
    runtime::Value(s).setField("_channel", runtime::Value());
    const runtime::Weak<FinSound> gone(s);
    s = nullptr;
    ASSERT_TRUE(gone.expired());
    auto complete = make<heron::events::Event>("soundComplete");
    channel->dispatchEvent(*complete);
    channel->stop();
}
