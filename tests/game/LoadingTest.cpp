// Start-up loading as the program runs it: the game's pictures are decoded on the file worker
// while the main thread goes on drawing the loading screen, and the library ends up holding the
// same images that a decode on the main thread makes. The maps' pictures are not among them: a
// stage reads its own when its map is picked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "game/GameHarness.h"
#include "source/Constants.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/graphics/Image.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"

namespace {
namespace loading_test {

using CFFI = wren::_internal::backend::native::NativeCFFI;
using Clock = std::chrono::steady_clock;

// The image decoder's slot, watched: a decode off the main thread holds on until the main thread
// has stepped two more frames, which it can only do while that picture is still decoding. Frames
// are counted as stepped, not presented: once the loading screen's slide is over it stands still
// between two finished files, and a still screen presents nothing.
struct Watch {
    decltype(CFFI::wren_image_load_bytes) decode = nullptr;
    std::thread::id mainThread;
    const testsupport::GameHarness* game = nullptr;
    std::atomic<int> workerDecodes{0};
    std::atomic<int> workerDecodesOverFrames{0};
    std::atomic<int> inFlight{0};
};
Watch watch;

runtime::Value watchedDecode(const runtime::Value& bytes, const runtime::Value& buffer) {
    if (std::this_thread::get_id() != watch.mainThread) {
        ++watch.inFlight;
        const int before = watch.game->stepped();
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (watch.game->stepped() < before + 2 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (watch.game->stepped() >= before + 2) ++watch.workerDecodesOverFrames;
        ++watch.workerDecodes;
        --watch.inFlight;
    }
    return watch.decode(bytes, buffer);
}

}  // namespace loading_test
}  // namespace

using namespace loading_test;

TEST(StartUpLoading, PicturesDecodeOnTheFileWorkerWhileFramesGoOnAndMatchAMainThreadDecode) {
    testsupport::GameHarness game;
    watch.decode = CFFI::wren_image_load_bytes;
    watch.mainThread = std::this_thread::get_id();
    watch.game = &game;
    CFFI::wren_image_load_bytes = &watchedDecode;
    // A decode still waiting on the worker must not outlive the harness it watches.
    struct Restore {
        ~Restore() {
            CFFI::wren_image_load_bytes = watch.decode;
            while (watch.inFlight.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } restore;

    // A library an earlier run of this process loaded would be taken as it is: this run loads anew.
    wren::utils::Assets::libraries.erase("default");
    ASSERT_TRUE(game.start());
    const auto library = wren::utils::Assets::getLibrary(std::string("default"));
    ASSERT_TRUE(library);
    int filePictures = 0;
    int mapPictures = 0;
    for (const auto& [id, kind] : library->types) {
        if (kind != "IMAGE" || library->classTypes.contains(id)) continue;
        SCOPED_TRACE(id);
        // A map's pictures wait until it is picked.
        if (!library->preload.contains(id) || !library->preload.at(id)) {
            EXPECT_TRUE(id.starts_with("assets/images/map/"));
            EXPECT_FALSE(library->cachedImages.contains(id));
            ++mapPictures;
            continue;
        }
        ++filePictures;
        const auto loaded = library->cachedImages[id];
        ASSERT_TRUE(loaded && loaded->buffer);
        const auto direct = wren::graphics::Image::fromFile(library->getPath(id));
        ASSERT_TRUE(direct && direct->buffer);
        // Pictures already drawn were converted in place for the screen; the fresh one follows.
        if (loaded->get_premultiplied()) direct->set_premultiplied(true);
        direct->set_format(loaded->get_format());
        EXPECT_EQ(loaded->width, direct->width);
        EXPECT_EQ(loaded->height, direct->height);
        EXPECT_EQ(loaded->get_transparent(), direct->get_transparent());
        const auto& a = *loaded->buffer->data;
        const auto& b = *direct->buffer->data;
        ASSERT_EQ(a.byteLength, b.byteLength);
        EXPECT_EQ(std::memcmp(a.bytes(), b.bytes(), static_cast<size_t>(a.byteLength)), 0);
    }
    EXPECT_GE(filePictures, 15);
    EXPECT_EQ(mapPictures, static_cast<int>(3 * Constants::maps.size()));
    EXPECT_EQ(watch.workerDecodes.load(), filePictures) << "every picture file decodes on the worker";
    EXPECT_EQ(watch.workerDecodesOverFrames.load(), filePictures) << "frames went on during every decode";
}
