#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HttpFixture.h"
#include "LoopbackServer.h"
#include "SoundFixtures.h"
#include "TinyPng.h"
#include "runtime/Exception.h"
#include "runtime/Weak.h"
#include "wren/graphics/Image.h"
#include "wren/media/AudioBuffer.h"
#include "wren/net/_HTTPRequest_Bytes.h"
#include "wren/net/_HTTPRequest_String.h"
#include "wren/net/_HTTPRequest_heron_utils_ByteArray.h"
#include "wren/net/_HTTPRequest_wren_graphics_Image.h"
#include "wren/net/_HTTPRequest_wren_utils_Bytes.h"
#include "wren/text/Font.h"

using runtime::Ref;
using runtime::Value;
using testsupport::LoopbackServer;
using wren::utils::Bytes;

namespace {
namespace typed_request_test {

std::string png() {
    const auto bytes = testsupport::TinyPng::make(2, 1, {0x11223344, 0xFF0000FF});
    return {bytes.begin(), bytes.end()};
}

LoopbackServer::Stream files() {
    return [](const std::string& request, const LoopbackServer::Send& send) {
        if (request.rfind("GET /image.png", 0) == 0) send(LoopbackServer::ok(png()));
        else if (request.rfind("GET /gone", 0) == 0) send(LoopbackServer::response("404 Not Found", "gone body"));
        else send(LoopbackServer::ok("not an image"));
    };
}

}  // namespace typed_request_test
}  // namespace

using namespace typed_request_test;

TEST_F(HttpTest, TypedRequestsConvertWhatTheBackendDelivers) {
    LoopbackServer server(files());
    // The buffer the backend hands over, caught beside the typed request's own listener.
    const auto delivered = [](wren::net::_HTTPRequest_Bytes& request, Ref<wren::app::Future> future, Value& caught) {
        request.__backend->promise->future->onComplete([&caught](const Value& v) { caught = v; });
        return future;
    };

    auto plain = runtime::make<wren::net::_HTTPRequest_Bytes>();
    Value plainDelivered;
    auto plainFuture = delivered(*plain, plain->load(server.url("/text")), plainDelivered);
    ASSERT_TRUE(settle(plainFuture));
    ASSERT_TRUE(plainDelivered.as<Bytes>());
    EXPECT_EQ(plainFuture->value.asObject(), plainDelivered.asObject()) << "the very buffer delivered";

    auto wrapped = runtime::make<wren::net::_HTTPRequest_wren_utils_Bytes>();
    Value wrappedDelivered;
    auto wrappedFuture = delivered(*wrapped, wrapped->load(server.url("/text")), wrappedDelivered);
    ASSERT_TRUE(settle(wrappedFuture));
    const auto own = wrappedFuture->value.as<Bytes>();
    ASSERT_TRUE(own);
    EXPECT_NE(own, wrappedDelivered.as<Bytes>());
    EXPECT_EQ(own->b, wrappedDelivered.as<Bytes>()->b) << "over the same storage";
    EXPECT_EQ(own->length, 12);
    EXPECT_EQ(wrapped->responseData.asObject(), own);

    auto image = runtime::make<wren::net::_HTTPRequest_wren_graphics_Image>();
    auto imageFuture = image->load(server.url("/image.png"));
    ASSERT_TRUE(settle(imageFuture));
    const auto decoded = imageFuture->value.as<wren::graphics::Image>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2);

    auto notImage = runtime::make<wren::net::_HTTPRequest_wren_graphics_Image>();
    auto notImageFuture = notImage->load(server.url("/text"));
    ASSERT_TRUE(settle(notImageFuture));
    EXPECT_TRUE(notImageFuture->isComplete) << "undecodable bytes are a completion with null";
    EXPECT_TRUE(notImageFuture->value.isNull());
    EXPECT_TRUE(notImage->responseData.isNull());

    // The display layer's byte array is reached by name; without it the conversion gives null.
    auto byteArray = runtime::make<wren::net::_HTTPRequest_heron_utils_ByteArray>();
    EXPECT_TRUE(byteArray->fromBytes(nullptr).isNull());
}

TEST_F(HttpTest, LoadTakesItsAddressOrTheRequestsOwn) {
    LoopbackServer server(files());
    auto request = runtime::make<wren::net::_HTTPRequest_String>();
    request->uri = server.url("/preset");
    auto preset = request->load(std::nullopt);
    ASSERT_TRUE(settle(preset));
    EXPECT_EQ(server.requests().back().rfind("GET /preset ", 0), 0u);

    auto given = request->load(server.url("/given"));
    EXPECT_EQ(request->uri, server.url("/given")) << "stored before the transfer starts";
    ASSERT_TRUE(settle(given));
    EXPECT_EQ(server.requests().back().rfind("GET /given ", 0), 0u);

    auto failed = request->load(server.url("/gone"));
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(failed->error.toString(), "Status 404");
    const auto body = request->responseData.as<Bytes>();
    ASSERT_TRUE(body) << "a failed text request keeps the body as bytes";
    EXPECT_EQ(body->length, 9);
}

TEST_F(HttpTest, BytesAndImagesLoadFromPathsAndAddresses) {
    namespace fs = std::filesystem;
    LoopbackServer server(files());
    const fs::path folder = fs::temp_directory_path() / ("quobbler-typed-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct RemoveFolder {
        fs::path path;
        ~RemoveFolder() { fs::remove_all(path); }
    } removeFolder{folder};
    const std::string local = (folder / "image.png").string();
    std::ofstream(local, std::ios::binary) << png();

    auto bytes = Bytes::loadFromFile(local);
    ASSERT_TRUE(settle(bytes));
    ASSERT_TRUE(bytes->value.as<Bytes>());
    EXPECT_EQ(bytes->value.as<Bytes>()->length, static_cast<int32_t>(png().size()));

    // A local file is decoded on the file worker: the image is the one the main thread would make.
    const auto direct = wren::graphics::Image::fromBytes(Bytes::fromFile(local));
    ASSERT_TRUE(direct);
    for (const std::string& path : {local, server.url("/image.png")}) {
        SCOPED_TRACE(path);
        auto image = wren::graphics::Image::loadFromFile(path);
        ASSERT_TRUE(settle(image));
        const auto loaded = image->value.as<wren::graphics::Image>();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->width, direct->width);
        EXPECT_EQ(loaded->height, direct->height);
        EXPECT_EQ(loaded->offsetX, 0);
        EXPECT_EQ(loaded->get_format(), direct->get_format());
        EXPECT_EQ(loaded->get_premultiplied(), direct->get_premultiplied());
        EXPECT_EQ(loaded->get_transparent(), direct->get_transparent());
        EXPECT_EQ(loaded->getPixel32(0, 0), direct->getPixel32(0, 0));
        EXPECT_EQ(loaded->getPixel32(1, 0), direct->getPixel32(1, 0));
    }
    const std::string notPicture = (folder / "text.png").string();
    std::ofstream(notPicture, std::ios::binary) << "not an image";

    struct Failure {
        std::string path;
        std::string error;
    };
    const Failure failures[] = {
        {server.url("/text"), server.url("/text") + ": the data is neither PNG nor JPEG"},  // fetched but not an image
        // Read and decoded on the file worker: its reason is carried over to the main thread.
        {notPicture, notPicture + ": the data is neither PNG nor JPEG"},
        {server.url("/gone"), "Status 404"},
        {(folder / "missing.png").string(), "Cannot load file: " + (folder / "missing.png").string()},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        auto image = wren::graphics::Image::loadFromFile(f.path);
        ASSERT_TRUE(settle(image));
        ASSERT_TRUE(image->isError);
        EXPECT_EQ(image->error.toString(), f.error);
    }
    auto none = wren::graphics::Image::loadFromFile(std::nullopt);
    EXPECT_TRUE(none->isComplete);
    EXPECT_TRUE(none->value.isNull());
}

TEST_F(HttpTest, SoundsAndFontsLoadFromAddresses) {
    const auto wave = testsupport::makeWave(1, 16, 8000, 800);
    std::ifstream fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(fontFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(font.empty());
    LoopbackServer server([&](const std::string& request) {
        if (request.rfind("GET /tone.wav", 0) == 0) return LoopbackServer::ok(std::string(wave.begin(), wave.end()));
        if (request.rfind("GET /face.ttf", 0) == 0) return LoopbackServer::ok(font);
        return LoopbackServer::ok("neither sound nor face");
    });

    auto sound = wren::media::AudioBuffer::loadFromFile(server.url("/tone.wav"));
    auto face = wren::text::Font::loadFromFile(server.url("/face.ttf"));
    auto notSound = wren::media::AudioBuffer::loadFromFile(server.url("/other"));
    auto notFace = wren::text::Font::loadFromFile(server.url("/other"));
    for (const auto& f : {sound, face, notSound, notFace}) ASSERT_TRUE(settle(f));

    ASSERT_TRUE(sound->value.as<wren::media::AudioBuffer>()) << sound->error.toString();
    EXPECT_EQ(sound->value.as<wren::media::AudioBuffer>()->sampleRate, 8000);
    ASSERT_TRUE(face->value.as<wren::text::Font>()) << face->error.toString();
    EXPECT_EQ(face->value.as<wren::text::Font>()->name, "DejaVu Sans");
    // Fetched but not decodable: the decoder's reason, as for a local file.
    EXPECT_TRUE(notSound->isError);
    EXPECT_EQ(notSound->error.toString(), server.url("/other") + ": not a RIFF WAVE or Ogg Vorbis sound");
    EXPECT_TRUE(notFace->isError);
    EXPECT_EQ(notFace->error.toString(), server.url("/other") + ": FreeType could not open the font: error 85");
}

// A request is let go with its load however the load ends: the load's listeners see it weakly, so
// once the load's own record has gone nothing keeps it, not even when a listener threw before the
// load was done with, or the file worker went (as at the program's end) before it reported.
TEST_F(HttpTest, ARequestIsLetGoWithItsLoadHoweverTheLoadEnds) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("quobbler-let-go-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct RemoveFolder {
        fs::path path;
        ~RemoveFolder() { fs::remove_all(path); }
    } removeFolder{folder};
    const std::string file = (folder / "a.bin").string();
    std::ofstream(file, std::ios::binary) << "bytes";

    enum class End { ListenerThrows, WorkerGoes };
    struct Case {
        const char* name;
        std::string path;
        End end;
    };
    const Case cases[] = {
        {"a completion listener throws", file, End::ListenerThrows},
        {"a failure listener throws", (folder / "missing.bin").string(), End::ListenerThrows},
        {"the file worker goes first", file, End::WorkerGoes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Weak<wren::net::_HTTPRequest_Bytes> held;
        {
            auto request = runtime::make<wren::net::_HTTPRequest_Bytes>();
            held = request;
            auto future = request->load(c.path);
            if (c.end == End::WorkerGoes) {
                Backend::localThreadPool = nullptr;
            } else {
                const auto refuse = [](const Value&) { throw runtime::Exception("refused"); };
                future->onComplete(refuse)->onError(refuse);
                EXPECT_THROW(settle(future), runtime::Exception);
            }
        }
        // The pool lets the job go at its next reports, which are on their way already.
        EXPECT_TRUE(testsupport::eventually([&] { return held.expired(); }, [this] { update(); }, std::chrono::seconds(2),
                                            std::chrono::milliseconds(1)));
    }
}
