#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of code that fetches: it answers every request with the reply it is
// given (a status and body, optionally chunked, slow or never), one connection at a time, on a thread of its own that
// it stops and joins when it goes. Only loopback: tests never reach another host.
//
//   test::LoopbackHttpServer server(test::HttpReply::Page("hello"));
//   fetch(server.Url("/page"));          // http://127.0.0.1:<port>/page
//   EXPECT_EQ(server.paths(), std::vector<std::string>{"/page"});
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test {

struct HttpReply {
    int status = 200;
    std::string body;
    bool chunked = false;                          // the body in chunked transfer encoding, without a length
    std::chrono::milliseconds headersAfter{0};     // a wait before anything is sent
    std::chrono::milliseconds bodyAfter{0};        // a wait between the headers and the body
    bool silent = false;                           // reads the request and never answers

    static HttpReply Page(std::string body, int status = 200) {
        HttpReply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static HttpReply Chunked(std::string body) {
        HttpReply r = Page(std::move(body));
        r.chunked = true;
        return r;
    }
    static HttpReply SlowBody(std::string body, std::chrono::milliseconds after) {
        HttpReply r = Page(std::move(body));
        r.bodyAfter = after;
        return r;
    }
    static HttpReply Silent() {
        HttpReply r;
        r.silent = true;
        return r;
    }
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(HttpReply reply = {}) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the loopback HTTP server cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }
    ~LoopbackHttpServer() {
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // The host:port a settings file would name.
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

    void SetReply(HttpReply reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    // The reply for one path (with its query, as requested); other paths get the general reply.
    void SetReply(std::string path, HttpReply reply) {
        std::lock_guard lock(mutex_);
        byPath_[std::move(path)] = std::move(reply);
    }
    // The paths requested so far, in order.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

    // The bodies of the requests so far (empty for a GET), in order.
    std::vector<std::string> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

    // A loopback port on which nothing listens (taken and given back at once), for "no server at all".
    static uint16_t ClosedPort() {
        LoopbackHttpServer probe;
        return probe.port();
    }

private:
    // Waits for `fd` to be readable in short slices; false once stopped.
    static bool WaitReadable(int fd, const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 10) > 0) return true;
        }
        return false;
    }
    // Sleeps in short slices; false once stopped.
    static bool Pause(std::chrono::milliseconds wait, const std::stop_token& stop) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            if (stop.stop_requested()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !stop.stop_requested();
    }
    static void Send(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
    }

    void Serve(const std::stop_token& stop) {
        while (WaitReadable(listener_, stop)) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            Answer(client, stop);
            ::close(client);
        }
    }

    void Answer(int client, const std::stop_token& stop) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 64 * 1024) {
            if (!WaitReadable(client, stop)) return;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<size_t>(got));
        }
        // A request's body (a POST's), as long as its Content-Length says.
        const size_t headEnd = request.find("\r\n\r\n") + 4;
        size_t length = 0;
        for (const char* name : {"Content-Length: ", "content-length: "})
            if (const size_t at = request.find(name); at != std::string::npos && at < headEnd)
                length = std::stoul(request.substr(at + std::string_view(name).size()));
        while (request.size() < headEnd + length && request.size() < 1024 * 1024) {
            if (!WaitReadable(client, stop)) return;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<size_t>(got));
        }
        HttpReply reply;
        {
            std::lock_guard lock(mutex_);
            bodies_.push_back(request.substr(headEnd));
            const size_t start = request.find(' ') + 1;
            paths_.push_back(request.substr(start, request.find(' ', start) - start));
            const auto special = byPath_.find(paths_.back());
            reply = special == byPath_.end() ? reply_ : special->second;
        }
        if (reply.silent) {
            while (WaitReadable(client, stop) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        if (!Pause(reply.headersAfter, stop)) return;
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nConnection: close\r\n";
        head += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        Send(client, head + "\r\n");
        if (!Pause(reply.bodyAfter, stop)) return;
        if (!reply.chunked) {
            Send(client, reply.body);
            return;
        }
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", reply.body.size());
        Send(client, size + reply.body + "\r\n0\r\n\r\n");
    }

    mutable std::mutex mutex_;
    HttpReply reply_;
    std::map<std::string, HttpReply> byPath_;
    std::vector<std::string> paths_;
    std::vector<std::string> bodies_;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::jthread thread_;  // last: joined before the rest goes
};

}  // namespace test
