#include "engine/platform/RoundTrip.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long one wait lasts at most before the stop request is looked at again.
constexpr auto kSlice = std::chrono::milliseconds(10);

// The two ICMP versions number the same messages differently, so IcmpEcho picks its pair by
// address family.
constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kEchoRequestV6 = 128;
constexpr uint8_t kEchoReplyV6 = 129;

// A file descriptor, closed with its owner.
class Socket {
public:
    // Takes over `fd`, and accepts the -1 of a failed socket call; open() tells the two apart.
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    bool open() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string SystemError(const std::string& what, int code) { return what + ": " + std::strerror(code); }

// An asynchronous look-up (getaddrinfo_a). Its request block is shared with glibc's completion notice, which runs
// even for a look-up given up half way; the last of the two to let go frees it, so giving up never waits for a slow
// name server and never leaves glibc writing into freed memory.
struct LookupBlock {
    // The request points at the name and the hints, so they live in the same block and last as
    // long as glibc may read them.
    std::string name;
    addrinfo hints{};
    gaicb request{};
    std::atomic<int> holders{2};  // this side and the completion notice
};

void Release(LookupBlock* block) {
    // fetch_sub answers the count before the subtraction: the first holder sees 2 and leaves, the
    // last sees 1 and frees. The acquire-release order makes the first holder's writes visible
    // before the delete.
    if (block->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (block->request.ar_result) ::freeaddrinfo(block->request.ar_result);
    delete block;
}

// Called on a thread of glibc's, possibly after the AddressLookup is gone, so it touches nothing
// but the block.
void OnLookupDone(sigval value) { Release(static_cast<LookupBlock*>(value.sival_ptr)); }

class AddressLookup {
public:
    explicit AddressLookup(const std::string& host) : block_(new LookupBlock) {
        block_->name = host;
        block_->hints.ai_family = AF_UNSPEC;
        block_->hints.ai_socktype = SOCK_STREAM;
        // A literal address needs no name server: it is read here at once, and no look-up thread starts for it.
        addrinfo literal = block_->hints;
        literal.ai_flags = AI_NUMERICHOST;
        if (::getaddrinfo(block_->name.c_str(), nullptr, &literal, &block_->request.ar_result) == 0) {
            block_->holders.store(1);  // nothing queued, so no notice will come
            return;
        }
        block_->request.ar_result = nullptr;
        block_->request.ar_name = block_->name.c_str();
        block_->request.ar_request = &block_->hints;
        sigevent notice{};
        notice.sigev_notify = SIGEV_THREAD;
        notice.sigev_notify_function = OnLookupDone;
        notice.sigev_value.sival_ptr = block_;
        gaicb* list[] = {&block_->request};
        if (const int code = ::getaddrinfo_a(GAI_NOWAIT, list, 1, &notice); code != 0) {
            startError_ = ::gai_strerror(code);
            block_->holders.store(1);  // no notice will come
            return;
        }
        queued_ = true;
    }
    ~AddressLookup() {
        // A look-up taken off the queue before it ran sends no notice, so its share is released here too.
        if (queued_ && ::gai_cancel(&block_->request) == EAI_CANCELED) Release(block_);
        Release(block_);
    }
    AddressLookup(const AddressLookup&) = delete;
    AddressLookup& operator=(const AddressLookup&) = delete;

    // The first address, or null with *error: the look-up failed, timed out or was stopped.
    const addrinfo* Wait(SteadyClock::time_point deadline, const std::stop_token& stop, std::string* error) {
        if (!startError_.empty()) {
            *error = "cannot look up " + block_->name + ": " + startError_;
            return nullptr;
        }
        const gaicb* list[] = {&block_->request};
        while (queued_) {
            const int code = ::gai_error(&block_->request);
            if (code == 0) break;
            if (code != EAI_INPROGRESS) {
                *error = "cannot look up " + block_->name + ": " + ::gai_strerror(code);
                return nullptr;
            }
            if (stop.stop_requested()) {
                *error = "stopped while looking up " + block_->name;
                return nullptr;
            }
            if (SteadyClock::now() >= deadline) {
                *error = "no answer looking up " + block_->name + " in time";
                return nullptr;
            }
            const timespec slice{0, std::chrono::duration_cast<std::chrono::nanoseconds>(kSlice).count()};
            ::gai_suspend(list, 1, &slice);
        }
        for (const addrinfo* a = block_->request.ar_result; a; a = a->ai_next)
            if (a->ai_family == AF_INET || a->ai_family == AF_INET6) return a;
        *error = "no IPv4 or IPv6 address for " + block_->name;
        return nullptr;
    }

private:
    LookupBlock* block_;
    std::string startError_;
    bool queued_ = false;  // handed to getaddrinfo_a, whose notice then holds a share of the block
};

// Waits for `events` on `fd` in short slices. Answers the poll's events, 0 on time-out or stop (*why says which).
short WaitFor(int fd, short events, SteadyClock::time_point deadline, const std::stop_token& stop, std::string* why) {
    for (;;) {
        if (stop.stop_requested()) {
            *why = "stopped";
            return 0;
        }
        // Rounded down to whole milliseconds, so 0.9 ms left counts as time-out. This also keeps a
        // negative number from poll, which would take it as waiting without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) {
            *why = "no answer in time";
            return 0;
        }
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, std::chrono::milliseconds(kSlice)).count()));
        // poll may report POLLERR or POLLHUP unasked, so a nonzero answer does not prove that
        // `events` came.
        if (ready > 0) return entry.revents;
        if (ready < 0 && errno != EINTR) {
            *why = SystemError("cannot wait on the socket", errno);
            return 0;
        }
    }
}

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The int{} conversions give both branches the same plain type.
int IcmpProtocol(int family) { return family == AF_INET6 ? int{IPPROTO_ICMPV6} : int{IPPROTO_ICMP}; }

int OpenIcmpSocket(int family) {
    // Non-blocking, so a recv after a wake-up without data returns instead of hanging past the
    // deadline. On failure the caller gets -1 and reads errno.
    return ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IcmpProtocol(family));
}

// An echo request header: the kernel fills in the identifier and the checksum of a datagram ICMP socket.
struct EchoHeader {
    // The fields follow the wire layout, 8 bytes without padding, because the struct is sent and
    // read back as raw bytes.
    uint8_t type = 0;
    uint8_t code = 0;
    uint16_t checksum = 0;
    uint16_t identifier = 0;
    uint16_t sequence = 0;
};

RoundTrip IcmpEcho(Socket& socket, const addrinfo& address, SteadyClock::time_point deadline,
                   const std::stop_token& stop) {
    RoundTrip out;
    out.used = RoundTripMethod::IcmpEcho;
    const bool v6 = address.ai_family == AF_INET6;
    struct {
        EchoHeader header;
        char payload[16] = "kalimor ping";
    } packet;
    packet.header.type = v6 ? kEchoRequestV6 : kEchoRequestV4;
    // The clock's low 16 bits make an answer to an earlier probe unlikely to match this one. The
    // value stays in network order, as the reply is compared with it unconverted.
    packet.header.sequence = htons(static_cast<uint16_t>(SteadyClock::now().time_since_epoch().count() & 0xFFFF));
    // Taken before the send, so the time spent in sendto is counted too.
    const auto start = SteadyClock::now();
    if (::sendto(socket.fd(), &packet, sizeof packet, 0, address.ai_addr, address.ai_addrlen) < 0) {
        out.error = SystemError("cannot send the echo request", errno);
        return out;
    }
    for (;;) {
        std::string why;
        if (!(WaitFor(socket.fd(), POLLIN, deadline, stop, &why) & POLLIN)) {
            // An empty `why` means that poll answered with something other than POLLIN, such as
            // POLLERR alone.
            out.error = why.empty() ? "the echo socket failed" : why;
            return out;
        }
        EchoHeader reply;
        char buffer[512];
        const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            out.error = SystemError("cannot read the echo reply", errno);
            return out;
        }
        // Too short to hold a header; it is skipped and the wait goes on under the same deadline.
        if (static_cast<size_t>(got) < sizeof reply) continue;
        // Copied out because `buffer` has no alignment suitable for the header's 16-bit fields.
        std::memcpy(&reply, buffer, sizeof reply);
        // Another type or sequence is not the answer to this probe, so it does not stop the clock.
        if (reply.type != (v6 ? kEchoReplyV6 : kEchoReplyV4) || reply.sequence != packet.header.sequence) continue;
        out.reached = true;
        out.milliseconds = MillisecondsSince(start);
        return out;
    }
}

RoundTrip TcpConnect(const addrinfo& address, uint16_t port, SteadyClock::time_point deadline,
                     const std::stop_token& stop) {
    RoundTrip out;
    out.used = RoundTripMethod::TcpConnect;
    // The look-up named no service, so its address holds no port; the port is set in a copy that
    // has room for either family.
    sockaddr_storage target{};
    std::memcpy(&target, address.ai_addr, address.ai_addrlen);
    if (address.ai_family == AF_INET6)
        reinterpret_cast<sockaddr_in6&>(target).sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in&>(target).sin_port = htons(port);
    Socket socket(::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.open()) {
        out.error = SystemError("cannot open a TCP socket", errno);
        return out;
    }
    const auto start = SteadyClock::now();
    int code = 0;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&target), address.ai_addrlen) < 0) {
        code = errno;
        // The usual case for a non-blocking connect: the handshake goes on and its outcome is
        // collected below.
        if (code == EINPROGRESS) {
            std::string why;
            // A failed connect wakes the poll as well, so a nonzero answer says only that the
            // attempt is over, not how it went.
            if (!WaitFor(socket.fd(), POLLOUT, deadline, stop, &why)) {
                out.error = why;
                return out;
            }
            socklen_t length = sizeof code;
            // Replaces EINPROGRESS with the outcome: 0 when accepted, ECONNREFUSED when refused.
            // Without it an accepted connection would be reported as an error.
            if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &code, &length) < 0) code = errno;
        }
    }
    // A refusal is the host's own answer: one round trip as much as an acceptance.
    if (code != 0 && code != ECONNREFUSED) {
        out.error = SystemError("cannot reach port " + std::to_string(port), code);
        return out;
    }
    out.reached = true;
    out.milliseconds = MillisecondsSince(start);
    return out;
}

}  // namespace

bool IcmpEchoAllowed() {
    // Finds out by opening one, which the destructor closes at once; nothing is sent.
    Socket probe(OpenIcmpSocket(AF_INET));
    return probe.open();
}

RoundTrip MeasureRoundTrip(const std::string& host, const RoundTripOptions& options, const std::stop_token& stop) {
    // Fixed once for both phases: with a timeout of 4000 ms, a look-up that takes 1500 leaves 2500
    // for the round trip.
    const auto deadline = SteadyClock::now() + options.timeout;
    RoundTrip out;
    // A failure before a method is tried therefore reports the requested one, which may be Any.
    out.used = options.method;
    if (host.empty()) {
        out.error = "no host to ping";
        return out;
    }
    if (stop.stop_requested()) {
        out.error = "stopped";
        return out;
    }
    AddressLookup lookup(host);
    const addrinfo* address = lookup.Wait(deadline, stop, &out.error);
    if (!address) return out;

    if (options.method != RoundTripMethod::TcpConnect) {
        Socket icmp(OpenIcmpSocket(address->ai_family));
        // Once the socket opens, the echo's result is final: with Any, an echo that goes
        // unanswered does not lead to a TCP attempt.
        if (icmp.open()) return IcmpEcho(icmp, *address, deadline, stop);
        if (options.method == RoundTripMethod::IcmpEcho) {
            out.error = SystemError("cannot open an ICMP echo socket (see net.ipv4.ping_group_range)", errno);
            return out;
        }
    }
    // Reached when TCP was asked for, or when Any found no echo socket to open.
    return TcpConnect(*address, options.tcpPort, deadline, stop);
}

}  // namespace engine
