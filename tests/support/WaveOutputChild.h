// Hears what a test plays: runs one test of this same program again in a child process whose
// OpenAL-soft output goes to a wave file, then decodes that file. A child process is needed because
// the audio library reads its configuration once per process; the child learns that it is the
// child (and which case to play) from `childVariable`.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/audio/AudioDecoder.h"

extern char** environ;

namespace testsupport {

struct WaveOutput {
    int status = -1;               // the child's wait status
    bool childSucceeded = false;   // it exited normally with code 0
    native::audio::DecodedSound decoded;

    [[nodiscard]] bool ok() const { return childSucceeded && decoded.ok(); }

    // The samples of the first channel (the file is 16-bit interleaved).
    [[nodiscard]] std::vector<int16_t> firstChannel() const {
        std::vector<int16_t> left;
        if (!decoded.ok() || decoded.channels <= 0) return left;
        const auto* samples = reinterpret_cast<const int16_t*>(decoded.data.data());
        const size_t count = decoded.data.size() / 2;
        for (size_t i = 0; i + 1 < count; i += static_cast<size_t>(decoded.channels)) left.push_back(samples[i]);
        return left;
    }
};

inline WaveOutput recordChildOutput(const std::string& childVariable, const std::string& childValue,
                                    const std::string& testName) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quobbler_wave_" + childValue + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto conf = dir / "alsoft.conf";
    const auto out = dir / "out.wav";
    std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 44100\n"
                        << "[wave]\nfile = " << out.string() << "\n";

    // The child must not inherit a driver choice of ours: only the wave driver writes a file.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        if (kv.rfind("ALSOFT_", 0) != 0) env.push_back(kv);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back(childVariable + "=" + childValue);
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {self.data(), filter.data(), nullptr};
    WaveOutput result;
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0 &&
        waitpid(child, &result.status, 0) == child) {
        result.childSucceeded = WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove_all(dir);
    result.decoded = native::audio::decodeWave(file);
    return result;
}

}  // namespace testsupport
