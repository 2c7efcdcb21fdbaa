// The video's size, scale and hit edges; the mixer's registry and the records made by name.
#include <gtest/gtest.h>

#include <vector>

#include "heron/media/Sound.h"
#include "heron/media/SoundChannel.h"
#include "heron/media/SoundMixer.h"
#include "heron/media/SoundTransform.h"
#include "heron/media/Video.h"
#include "heron/net/NetConnection.h"
#include "heron/net/NetStream.h"
#include "runtime/ClassInfo.h"
#include "wren/media/AudioSource.h"

using heron::media::Video;
using runtime::Value;

TEST(Video, SizeScalesAndResettingTheScaleMarksItDirty) {
    EXPECT_EQ(Video().get_width(), 320);
    auto video = runtime::make<Video>(640, 360);
    EXPECT_EQ(video->get_width(), 640);
    EXPECT_EQ(video->get_height(), 360);

    video->set_width(640);
    EXPECT_FALSE(video->__dirty) << "same size at scale 1 changes nothing";
    video->set_scaleX(2);
    EXPECT_EQ(video->get_width(), 1280);
    video->set_width(100);
    EXPECT_TRUE(video->__dirty);
    EXPECT_EQ(video->get_scaleX(), 1);
    EXPECT_EQ(video->get_width(), 100);
}

TEST(Video, HitsExcludeTheNearEdgesAndIncludeTheFarOnes) {
    auto video = runtime::make<Video>(100, 50);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{0, 10, false}, {10, 0, false}, {100, 50, true}, {50, 25, true}, {100.5, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        std::vector<heron::display::DisplayObject*> stack;
        EXPECT_EQ(video->__hitTest(c.x, c.y, false, &stack, false, video.get()), c.hit);
        EXPECT_EQ(stack.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(video->__hitTestMask(c.x, c.y), c.hit);
    }
    video->set_visible(false);
    EXPECT_FALSE(video->__hitTest(50, 25, false, nullptr, false, video.get()));
}

TEST(SoundRecords, RegistryCountsEveryRegistrationAndTransformsAreMadeByName) {
    using heron::media::SoundMixer;
    auto saved = std::move(SoundMixer::__soundChannels);
    SoundMixer::__soundChannels.clear();
    auto channel = runtime::make<heron::media::SoundChannel>(nullptr);  // registers itself once
    SoundMixer::__registerSoundChannel(channel);
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 2u);
    SoundMixer::__unregisterSoundChannel(channel.get());
    EXPECT_EQ(SoundMixer::__soundChannels.size(), 1u) << "only the first entry goes";
    channel->stop();
    channel->stop();
    EXPECT_TRUE(SoundMixer::__soundChannels.empty());
    SoundMixer::__soundChannels = std::move(saved);

    const auto* type = runtime::ClassInfo::forName("heron.media.SoundTransform");
    ASSERT_TRUE(type);
    const Value one[] = {Value(0.4)};
    auto made = Value(type->create(one)).as<heron::media::SoundTransform>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->volume, 0.4);
    EXPECT_EQ(made->pan, 0);
    made->rightToRight = 0.7;
    EXPECT_EQ(made->clone()->rightToRight, 0);

    auto connection = runtime::make<heron::net::NetConnection>();
    const Value streamArgs[] = {Value(connection), Value("peer")};
    auto stream = Value(runtime::ClassInfo::forName("heron.net.NetStream")->create(streamArgs)).as<heron::net::NetStream>();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->__connection, connection);
    EXPECT_EQ(stream->__soundTransform->volume, 1);
}
