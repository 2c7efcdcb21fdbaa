// Framework sounds streamed from a file: loaded at once as an empty sound that can be told to
// play, the length and the caller's callback arriving with the data; a load overtaken by another
// is ignored when it reports.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "Eventually.h"
#include "SoundTestFixture.h"
#include "TempDir.h"
#include "finch/sound/FinSound.h"
#include "wren/_internal/backend/native/NativeApplication.h"
#include "wren/system/Timer.h"

using finch::sound::FinSound;
using runtime::make;
using sound_test::SoundTest;

namespace {

class SoundStream : public SoundTest {
protected:
    // A stereo tone file of `frames` frames at 22,050 Hz in the test's folder.
    std::string toneFile(const std::string& name, int frames) {
        const std::string path = dir.path() + "/" + name;
        const auto wave = testsupport::makeWave(2, 16, 22050, frames);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        return path;
    }
    // Real-time application updates until `done` holds (the bound only keeps a fault from hanging).
    template <class F>
    bool updateUntil(F done) {
        return testsupport::eventually(
            done,
            [this] {
                app->__backend->updateTimer();
                app->onUpdate->dispatch(16);
            },
            std::chrono::seconds(10), std::chrono::milliseconds(5));
    }

    testsupport::TempDir dir;
};

TEST_F(SoundStream, TheLengthAndTheCallbackComeWithTheData) {
    auto s = make<FinSound>();
    int loaded = 0, completed = 0;
    ASSERT_EQ(s->loadStream(toneFile("half.wav", 11025), false, false, [&] { ++completed; }, [&] { ++loaded; }), s.get());
    EXPECT_TRUE(s->exists);
    EXPECT_TRUE(s->_sound);
    EXPECT_EQ(s->_length, 0) << "nothing read yet";
    EXPECT_EQ(loaded, 0);

    ASSERT_TRUE(updateUntil([&] { return loaded > 0; }));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(s->_length, 500);
    s->play();
    EXPECT_TRUE(s->_channel);
    EXPECT_EQ(completed, 0);
    s->destroy();
}

TEST_F(SoundStream, ALoadOvertakenByAnotherIsIgnored) {
    auto s = make<FinSound>();
    int firstLoaded = 0, secondLoaded = 0;
    s->loadStream(toneFile("long.wav", 44100), false, false, nullptr, [&] { ++firstLoaded; });
    const runtime::Ref<heron::media::Sound> overtaken = s->_sound;
    s->loadStream(toneFile("short.wav", 2205), false, false, nullptr, [&] { ++secondLoaded; });
    EXPECT_NE(s->_sound, overtaken);

    ASSERT_TRUE(updateUntil([&] { return !overtaken->__urlLoading && !s->_sound->__urlLoading; }));
    EXPECT_EQ(firstLoaded, 0);
    EXPECT_EQ(secondLoaded, 1);
    EXPECT_EQ(s->_length, 100) << "the second file's length, whichever load reported last";
}

TEST_F(SoundStream, AMissingFileLeavesAnEmptySoundWithoutCallingBack) {
    auto s = make<FinSound>();
    int loaded = 0;
    s->loadStream(dir.path() + "/missing.wav", false, false, nullptr, [&] { ++loaded; });
    ASSERT_TRUE(updateUntil([&] { return !s->_sound->__urlLoading; }));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(s->_length, 0);
    EXPECT_TRUE(s->exists);
}

}  // namespace
