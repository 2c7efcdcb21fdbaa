// An HTTPS server on 127.0.0.1 with a certificate nobody signed: `openssl s_server` run as a
// child process over a key and certificate made for the occasion in a temporary folder. Ready
// once the constructor returns (it waits until the port accepts); stopped by its own process id.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "Eventually.h"

extern char** environ;

namespace testsupport {

class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() {
        char pattern[] = "/tmp/quobbler-tls-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("tls server: no temporary folder");
        folder_ = pattern;
        const std::string key = folder_ + "/key.pem", cert = folder_ + "/cert.pem";
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key +
                                 " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) throw std::runtime_error("tls server: openssl could not make a certificate");
        port = freePort();
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        const char* argv[] = {"openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-key", key.c_str(),
                              "-cert", cert.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "openssl", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) throw std::runtime_error("tls server: cannot start openssl");
        waitUntilAccepting();
    }
    ~SelfSignedTlsServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    [[nodiscard]] std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;

private:
    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }
    void waitUntilAccepting() const {
        const auto accepting = [this] {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port));
            const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(s);
            return up;
        };
        if (!eventually(accepting, [] {}, std::chrono::seconds(20), std::chrono::milliseconds(20)))
            throw std::runtime_error("tls server: openssl never accepted");
    }

    std::string folder_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
