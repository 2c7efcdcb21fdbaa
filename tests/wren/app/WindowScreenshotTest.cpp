#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "wren/graphics/RenderContext.h"
#include "wren/graphics/cairo/Cairo.h"

namespace {

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (std::filesystem::exists(std::filesystem::path(list.substr(start, end - start)) / program)) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// The program side of the screenshot: a software-path window cleared to teal every frame until the
// screenshot is taken. Runs only when the screenshot script starts it.
TEST_F(ShellTest, ScreenshotChildShowsItsClearColour) {
    const char* ready = std::getenv("QUOBBLER_READY_FILE");
    const char* done = std::getenv("QUOBBLER_DONE_FILE");
    if (!ready || !done) GTEST_SKIP() << "started by scripts/window-screenshot.sh only";
    auto window = open(record({{"width", 200}, {"height", 150}, {"title", "Screenshot"},
                               {"context", record({{"type", "cairo"}})}}));
    int frames = 0;
    window->onRender->add([&](const runtime::Ref<wren::graphics::RenderContext>& context) {
        context->cairo->setSourceRGB(0.0, 0.5, 0.5);
        context->cairo->paint();
        if (++frames == 10) std::ofstream(ready).put('1');
    });
    app->onUpdate->add([&](int32_t) {
        if (frames > 10 && std::filesystem::exists(done)) app->__backend->exit();
    });
    app->exec();
    EXPECT_GT(frames, 10);
}

TEST(WindowScreenshot, UnderXvfbTheWindowShowsTheColourItClearedTo) {
    const char* data = std::getenv("QUOBBLER_TEST_DATA");
    if (!onPath("xvfb-run") || !onPath("import") || !data) GTEST_SKIP() << "needs xvfb-run, import and ctest's data path";
    namespace fs = std::filesystem;
    const fs::path script = fs::path(data).parent_path().parent_path() / "scripts" / "window-screenshot.sh";
    const fs::path output = fs::temp_directory_path() / ("quobbler-shot-" + std::to_string(::getpid()) + ".rgb");
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string command = "bash '" + script.string() + "' '" + output.string() + "' 640x480 -- '" + self +
                                "' --gtest_filter=ShellTest.ScreenshotChildShowsItsClearColour";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream in(output, std::ios::binary);
    const std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(output);
    ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
    // Teal at 0.5 is 0x80 (cairo rounds 127.5 up) or 0x7F; count the window's pixels wherever it is.
    size_t teal = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        if (pixels[i] == 0 && pixels[i + 1] >= 0x7F && pixels[i + 1] <= 0x80 && pixels[i + 2] >= 0x7F &&
            pixels[i + 2] <= 0x80)
            ++teal;
    }
    EXPECT_GE(teal, 200u * 150u * 9 / 10);
    EXPECT_LT(teal, 640u * 480u / 2) << "only the window, not the whole screen";
}
