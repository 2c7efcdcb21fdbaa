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

#include "Eventually.h"
#include "runtime/ClassInfo.h"
#include "wren/_internal/backend/native/NativeCFFI.h"
#include "wren/_internal/backend/native/NativeHTTPRequest.h"
#include "wren/app/FutureWork.h"
#include "wren/app/Application.h"
#include "wren/system/CFFI.h"
#include "wren/utils/AssetLibrary.h"
#include "wren/utils/Assets.h"
#include "wren/utils/Bytes.h"
#include "WrenBytes.h"
#include "wren/utils/Log.h"

namespace asset_fixture {

using testsupport::bytesOf;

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
    return testsupport::eventually(
        done,
        [] {
            if (auto& pool = wren::_internal::backend::native::NativeHTTPRequest::localThreadPool) pool->__update(0);
            if (auto& pool = wren::app::FutureWork::threadPool) pool->__update(0);
        },
        std::chrono::seconds(10), std::chrono::milliseconds(1));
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
        level_ = wren::utils::Log::level;
        throw_ = wren::utils::Log::throwErrors;
        cffi_ = wren::system::CFFI::enabled;
        wren::system::CFFI::enabled = true;
        cache_ = Assets::cache;
        onChange_ = Assets::onChange;
        bundlePaths_ = Assets::bundlePaths;
        libraries_ = Assets::libraries;
        libraryPaths_ = Assets::libraryPaths;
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
        wren::utils::Log::level = level_;
        wren::utils::Log::throwErrors = throw_;
        wren::system::CFFI::enabled = cffi_;
        Assets::cache = cache_;
        Assets::onChange = onChange_;
        Assets::bundlePaths = bundlePaths_;
        Assets::libraries = libraries_;
        Assets::libraryPaths = libraryPaths_;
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
    int32_t level_ = 3;
    bool throw_ = true;
    bool cffi_ = false;
    runtime::Ref<wren::utils::AssetCache> cache_;
    runtime::Ref<wren::app::_Event_Void_Void> onChange_;
    std::map<std::string, std::string> bundlePaths_;
    std::map<std::string, runtime::Ref<wren::utils::AssetLibrary>> libraries_;
    std::map<std::string, std::string> libraryPaths_;
};
