#include "AudioFixture.h"
#include "SoundFixtures.h"
#include "wren/_internal/backend/native/NativeAudioSource.h"
#include "wren/media/AudioSource.h"
#include "wren/text/harfbuzz/HBGlyphInfo.h"
#include "runtime/ClassInfo.h"

using audio_test::AudioTest;
using runtime::ClassInfo;
using runtime::Value;

TEST_F(AudioTest, AudioClassesAnswerByName) {
    struct Case {
        const char* name;
        std::vector<const char*> members;
    };
    const Case cases[] = {
        {"wren.media.openal.AL", {"createSource", "genBuffers", "sourceQueueBuffer", "sourceUnqueueBuffers", "distanceModel"}},
        {"wren.media.openal.ALC", {"openDevice", "createContext", "getContextsDevice", "pauseDevice", "resumeDevice"}},
        {"wren.media.AudioManager", {"context", "init", "resume", "shutdown", "suspend"}},
        {"wren.media.AudioBuffer", {"fromBytes", "fromFile", "fromFiles", "loadFromFile", "loadFromFiles"}},
        {"wren.text.Font", {"fromBytes", "fromFile", "loadFromFile"}},
        {"wren._internal.backend.native.NativeAudioSource", {"STREAM_BUFFER_SIZE", "STREAM_NUM_BUFFERS", "STREAM_TIMER_FREQUENCY"}},
        {"wren.text.harfbuzz._HBBuffer.HBBuffer_Impl_", {"_new", "reset", "addUTF16", "getGlyphInfo", "getGlyphPositions"}},
        {"wren.text.harfbuzz._HBFTFont.HBFTFont_Impl_", {"_new"}},
        {"wren.text.harfbuzz._HBLanguage.HBLanguage_Impl_", {"_new"}},
        {"wren.text.harfbuzz.HB", {"shape"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClassInfo* info = ClassInfo::forName(c.name);
        ASSERT_TRUE(info);
        for (const char* member : c.members) EXPECT_TRUE(info->findStatic(member)) << member;
    }
    EXPECT_EQ(ClassInfo::forName("wren._internal.backend.native.NativeAudioSource")->getStatic("STREAM_BUFFER_SIZE").toInt32(), 48000);
    EXPECT_EQ(Value(runtime::make<wren::text::harfbuzz::HBGlyphInfo>()).toString(), "HBGlyphInfo");
    EXPECT_EQ(ClassInfo::forName("wren.media.OpenALAudioContext")->instanceFields(),
              (std::vector<std::string>{"PITCH", "POSITION", "GAIN", "SOURCE_STATE", "PLAYING", "BUFFERS_PROCESSED", "FORMAT_STEREO16"}));

    // Construction by name: buffer, offset, length (0 counts as none), loop count.
    auto buffer = wren::media::AudioBuffer::fromBytes(audio_test::bytesOf(testsupport::makeWave(1, 16, 8000, 800)));
    Value args[] = {Value(buffer), Value(25), Value(0), Value(2)};
    auto source = ClassInfo::forName("wren.media.AudioSource")->create(args);
    Value v(source);
    EXPECT_EQ(v.field("offset").toInt32(), 25);
    const Value engine = v.field("__backend");
    EXPECT_EQ(engine.field("loops").toInt32(), 2);
    EXPECT_TRUE(engine.field("length").isNull());
    EXPECT_FALSE(engine.field("handle").isNull());
    EXPECT_EQ(v.getProperty("currentTime").toInt32(), 0);
    v.setProperty("position", Value(runtime::make<wren::math::Vector4>(1, 2, 3, 4)));
    EXPECT_EQ(v.getProperty("position").field("w").toFloat(), 4);
}
