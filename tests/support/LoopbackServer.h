// A one-thread HTTP server on 127.0.0.1 and an ephemeral port, for transfer tests. Each
// connection gets one response, made from the raw request text: either a whole response string,
// or written piece by piece through `send` (which answers false once the client has gone).
// Connections are served one after another.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
public:
    using Send = std::function<bool(std::string_view)>;
    using Stream = std::function<void(const std::string& request, const Send& send)>;

    explicit LoopbackServer(std::function<std::string(const std::string&)> respond)
        : LoopbackServer(Stream([respond = std::move(respond)](const std::string& request, const Send& send) {
              send(respond(request));
          })) {}

    explicit LoopbackServer(Stream stream) : stream_(std::move(stream)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 128) != 0) {
            ::close(listener_);
            throw std::runtime_error("loopback server: cannot listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        worker_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Every request received so far, raw, in arrival order.
    [[nodiscard]] std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // A complete response with a body of known length that closes the connection.
    static std::string response(const std::string& status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\n" + extraHeaders +
               "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static std::string ok(const std::string& body, const std::string& extraHeaders = "") {
        return response("200 OK", body, extraHeaders);
    }
    // The body of a raw request (what follows the blank line).
    static std::string bodyOf(const std::string& request) {
        const size_t split = request.find("\r\n\r\n");
        return split == std::string::npos ? std::string() : request.substr(split + 4);
    }

    int port = 0;

private:
    void serve() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char chunk[4096];
            size_t bodyNeeded = std::string::npos;
            while (true) {
                const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                request.append(chunk, static_cast<size_t>(n));
                const size_t end = request.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                if (bodyNeeded == std::string::npos) {
                    const size_t at = request.find("Content-Length: ");
                    bodyNeeded = at == std::string::npos || at > end ? 0 : std::stoul(request.substr(at + 16));
                }
                if (request.size() >= end + 4 + bodyNeeded) break;
            }
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            stream_(request, [client](std::string_view data) {
                return ::send(client, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
            });
            ::close(client);
        }
    }

    int listener_ = -1;
    std::atomic<bool> stop_{false};
    Stream stream_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread worker_;
};

}  // namespace testsupport
