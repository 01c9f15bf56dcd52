#pragma once
// What the tools' network status (CorvelTools::NetworkManager) reaches the network through: the connectivity probe,
// the ping and the time service's fetch. The desktop implementation (services/network/DesktopNetworkStatus) speaks
// HTTP through libcurl and pings through engine/platform/RoundTrip; the headless driver's double
// (services/network/ScriptedNetworkStatus) answers what a script says. The application installs one in its engine
// (InstallNetworkStatus); it must outlive every component that uses it.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace engine {

class Engine;

// Where the network status looks, from the build's settings (assets/config/settings.json, section "network"). An
// empty value turns its part off: no probe answers "connected", no ping is measured, the time fetch fails.
struct NetworkStatusSettings {
    std::string probeAddress;     // an http(s) page fetched to tell whether the internet can be reached
    std::string probeMarker;      // a text that page holds within its first 80 characters
    std::string pingTarget;       // a host name (or address) to ping
    std::string timeServiceHost;  // host[:port] of the world-clock service; its path is fixed by the reader
};

// The answer to an HTTP GET.
struct WebAnswer {
    int status = 0;     // the HTTP status of the answer, whatever it is; 0 when none came
    std::string body;   // what was read of the body
    std::string error;  // why no answer came (no connection, a time-out, a stop); "" when one came

    static WebAnswer Reply(int status, std::string body) { return {status, std::move(body), {}}; }
    static WebAnswer Failure(std::string why) { return {0, {}, std::move(why)}; }
};

// The answer to one ping.
struct PingAnswer {
    bool reached = false;  // false: no answer within the time limit, or the host cannot be found
    int milliseconds = 0;  // the round trip, when reached
    std::string error;     // why not, when not reached

    static PingAnswer Reached(int milliseconds) { return {true, milliseconds, {}}; }
    static PingAnswer Unreached(std::string why) { return {false, 0, std::move(why)}; }
};

// A request answered later. Polled on the main thread, once per frame; dropping it abandons the request (and joins
// any thread working on it, promptly).
template <class Answer>
class PendingRequest {
public:
    virtual ~PendingRequest() = default;
    // The answer once it has come (the same one at every later call); nullopt while the request is pending.
    virtual std::optional<Answer> Poll() = 0;
};

// One probe's line to the network, used from the probe's own thread: fetch the start of a page, rest, again.
class ConnectivityProbe {
public:
    virtual ~ConnectivityProbe() = default;
    // Fetches `url` and reads its body once: the bytes of the first read, at most `maxBytes`. Blocks until the answer
    // came, the request failed or timed out, or `stop` was requested (then it returns at once with an error).
    virtual WebAnswer FetchStart(const std::string& url, size_t maxBytes, std::stop_token stop) = 0;
    // The pause between two probes: returns after `period`, or at once with false when `stop` is requested.
    virtual bool Rest(std::chrono::milliseconds period, std::stop_token stop) = 0;
};

class NetworkStatusService {
public:
    virtual ~NetworkStatusService() = default;

    virtual const NetworkStatusSettings& settings() const = 0;
    // Main thread. A line for one probe thread; the thread must end before the line is dropped.
    virtual std::unique_ptr<ConnectivityProbe> OpenProbe() = 0;
    // Main thread. Measures one round trip to `host`.
    virtual std::unique_ptr<PendingRequest<PingAnswer>> StartPing(const std::string& host) = 0;
    // Main thread. An HTTP GET of `url`, its body read whole (up to a bound the implementation sets).
    virtual std::unique_ptr<PendingRequest<WebAnswer>> StartGet(const std::string& url) = 0;

protected:
    NetworkStatusService() = default;
    NetworkStatusService(const NetworkStatusService&) = default;
    NetworkStatusService& operator=(const NetworkStatusService&) = default;
};

// The service the engine's network status uses (null: none, and removes an installed one).
void InstallNetworkStatus(Engine& engine, NetworkStatusService* service);
// Null when none is installed.
NetworkStatusService* FindNetworkStatus(const Engine& engine);

// A pause of `period` that ends at once when `stop` is requested: false then, true when the whole period passed.
bool RestFor(std::chrono::milliseconds period, const std::stop_token& stop);

}  // namespace engine
