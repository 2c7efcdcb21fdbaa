// What the asset tests share: the native table loaded, the registry, cache and logger restored
// after each test, a scratch folder for manifests and asset files, and the classes a manifest
// may name (an embedded image and text, a library subclass).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/PathLoader.h"
#include "wren/app/FutureWork.h"
#include "wren/app/Application.h"
#include "wren/system/CFFI.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Bytes.h"
#include "wren/utils/Log.h"

namespace asset_fixture {

inline runtime::Ref<wren::utils::Bytes> bytesOf(const std::vector<uint8_t>& v) {
    auto b = wren::utils::Bytes::alloc(static_cast<int32_t>(v.size()));
    if (!v.empty()) std::copy(v.begin(), v.end(), b->getData());
    return b;
}

inline std::vector<uint8_t> bytesFrom(const std::string& s) { return {s.begin(), s.end()}; }

inline std::string textOf(const runtime::Ref<wren::utils::Bytes>& b) {
    return b && b->getData() ? std::string(reinterpret_cast<const char*>(b->getData()), static_cast<size_t>(b->length)) : "";
}

// The text of the runtime exception that `f` throws, or "no error".
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.message();
    }
    return "no error";
}

// Runs the update step of the file loader's and the future work's pools until `done` holds (files
// are read and images decoded on worker threads; their outcomes arrive in those steps).
inline bool settle(const std::function<bool()>& done) {
    for (int turn = 0; turn < 10000 && !done(); ++turn) {
        if (auto& pool = wren::_internal::backend::native::PathLoader::localThreadPool) pool->__update(0);
        if (auto& pool = wren::app::FutureWork::threadPool) pool->__update(0);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

inline bool settle(const runtime::Ref<wren::app::Future>& future) {
    return settle([&] { return future->isComplete || future->isError; });
}

// Splits captured standard output into lines.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace asset_fixture

class AssetTest : public testing::Test {
protected:
    static void SetUpTestSuite() { wren::_internal::backend::native::NativeCFFI::__init(); }

    void SetUp() override {
        using wren::utils::Assets;
        __level = wren::utils::Log::level;
        __throw = wren::utils::Log::throwErrors;
        __cffi = wren::system::CFFI::enabled;
        wren::system::CFFI::enabled = true;
        __cache = Assets::cache;
        __onChange = Assets::onChange;
        __bundlePaths = Assets::bundlePaths;
        __libraries = Assets::libraries;
        __libraryPaths = Assets::libraryPaths;
        Assets::cache = runtime::make<wren::utils::AssetCache>();
        Assets::onChange = runtime::make<wren::app::_Event_Void_Void>();
        Assets::bundlePaths.clear();
        Assets::libraries.clear();
        Assets::libraryPaths.clear();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("quobbler_assets_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        using wren::utils::Assets;
        wren::utils::Log::level = __level;
        wren::utils::Log::throwErrors = __throw;
        wren::system::CFFI::enabled = __cffi;
        Assets::cache = __cache;
        Assets::onChange = __onChange;
        Assets::bundlePaths = __bundlePaths;
        Assets::libraries = __libraries;
        Assets::libraryPaths = __libraryPaths;
        std::filesystem::remove_all(dir);
    }

    // Writes a file under the scratch folder and returns its full path.
    std::string write(const std::string& relative, const std::string& content) {
        const auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string write(const std::string& relative, const std::vector<uint8_t>& content) {
        return write(relative, std::string(content.begin(), content.end()));
    }

    std::filesystem::path dir;

private:
    int32_t __level = 3;
    bool __throw = true;
    bool __cffi = false;
    runtime::Ref<wren::utils::AssetCache> __cache;
    runtime::Ref<wren::app::_Event_Void_Void> __onChange;
    std::map<std::string, std::string> __bundlePaths;
    std::map<std::string, runtime::Ref<wren::utils::AssetLibrary>> __libraries;
    std::map<std::string, std::string> __libraryPaths;
};
