// A button event over the real audio path: the callback runs before the sound starts, the sound
// starts again from its beginning at every firing, and destroy takes both.
#include "../sound/SoundTestFixture.h"
#include "finch/sound/FinSound.h"
#include "finch/ui/_FinButton/FinButtonEvent.h"

namespace {

using finch::sound::FinSound;
using finch::ui::_FinButton::FinButtonEvent;
using runtime::make;
using runtime::Ref;
using sound_test::SoundTest;

TEST_F(SoundTest, AButtonEventRunsItsCallbackThenRestartsItsSound) {
    auto click = make<FinSound>();
    click->loadEmbedded(runtime::Value(tone(22050)));
    std::vector<std::string> seen;
    auto event = make<FinButtonEvent>([&] { seen.push_back(click->_channel ? "playing" : "silent"); }, click);
    event->fire();
    ASSERT_TRUE(click->_channel) << "the sound plays after the callback";
    click->pause();
    click->_time = 300;
    event->fire();
    EXPECT_EQ(seen, (std::vector<std::string>{"silent", "silent"}));
    EXPECT_TRUE(click->_channel);
    EXPECT_EQ(click->_time, 0) << "started again from the beginning, not resumed";

    // Without callback or sound, firing does nothing; a sound alone still plays.
    make<FinButtonEvent>()->fire();
    auto alone = make<FinSound>();
    alone->loadEmbedded(runtime::Value(tone(22050)));
    make<FinButtonEvent>(nullptr, alone)->fire();
    EXPECT_TRUE(alone->_channel);

    // A callback that destroys its own event: the sound is gone with it and does not play.
    alone->kill();
    alone->init();
    Ref<FinButtonEvent> self = make<FinButtonEvent>(nullptr, alone);
    self->callback = [&] { self->destroy(); };
    self->fire();
    EXPECT_FALSE(self->sound);
    EXPECT_FALSE(self->callback);
    EXPECT_FALSE(alone->exists) << "destroy destroys the sound";
    EXPECT_FALSE(alone->_channel);

    event->destroy();
    EXPECT_FALSE(event->callback);
    EXPECT_FALSE(event->sound);
    EXPECT_TRUE(heron::media::SoundMixer::__soundChannels.empty());
}

}  // namespace
