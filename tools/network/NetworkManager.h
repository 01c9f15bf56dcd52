#pragma once
// Whether the device can reach the internet, how long a ping to a well-known host takes, and the current time by a
// public world-clock service. A single instance on a scene object of its own ("Network Manager"), made on first use
// in its engine and kept across scene loads. The addresses are the build's settings (assets/config/settings.json,
// "network"), reached through the engine's network status service (engine/net/NetworkStatusService.h), which the
// application installs: on the desktop libcurl and the system's sockets, headless the driver's "probe" double.
//
// The probe runs on a std::jthread of this component's own: it fetches the probe address, reads at most 80
// characters of the page in one read, looks for the marker there, stores the answer in one atomic three-state value
// (none yet, false, true), rests 2 s and starts again. Each frame the main thread publishes a changed answer
// (IsInternetConnected) and raises onNetworkStateChange. Every wait of the thread (the fetch, the rest) ends at once
// on a stop request, and the thread is stopped and joined when the component is destroyed or the application quits,
// so no thread outlives it and quitting waits a moment at most.
//
// The ping is a routine on this component: one ping, then 1 scaled second of pause (so none while the time scale is
// 0), and again. On the desktop a ping is an ICMP echo through an unprivileged datagram socket where the system allows
// one (net.ipv4.ping_group_range), otherwise the time a TCP connection to port 80 takes to be answered
// (engine/platform/RoundTrip.h); either gives up after a few seconds, and a ping that got no answer sets Ping to -1.
//
// Events, the published state, Ping and every callback happen on the main thread; handlers may be added and removed
// from any thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "engine/json/Record.h"
#include "engine/net/NetworkStatusService.h"
#include "engine/routine/Routine.h"

namespace CorvelTools {

class NetworkManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "NetworkManager";
    static constexpr std::string_view kObjectName = "Network Manager";
    // The world-clock service's current-UTC endpoint, on the host the settings name.
    static constexpr std::string_view kTimeServicePath = "/api/json/utc/now";
    static constexpr size_t kProbeCharacters = 80;
    static constexpr std::chrono::milliseconds kProbePeriod{2000};
    static constexpr double kPingPauseSeconds = 1;  // scaled
    static constexpr int kNoAnswer = -1;            // Ping after a ping that got no answer

    // The time service's answer; also the shape of its JSON reply (other members of the reply are ignored).
    struct Result {
        bool success = false;         // the reply came and was read
        int64_t currentFileTime = 0;  // a Windows file time: 100 ns intervals since 1601-01-01 UTC; 0 on failure
    };

    // The engine's instance, made there if there is none yet or the stored one has been destroyed.
    static NetworkManager& Instance(engine::Engine& engine);

    // The last ping time in milliseconds: 0 before the first measurement, kNoAnswer after a ping that got none.
    int Ping() const { return ping_; }
    // A different value raises onPingChange with the new value, before it is stored (a handler reading Ping sees the
    // old one); the same value raises nothing.
    void SetPing(int value);

    // The published connectivity; throws std::logic_error before the first probe result has been published
    // (subscribe to onNetworkStateChange instead, or read isInternetConnected()).
    bool IsInternetConnected() const;
    const std::optional<bool>& isInternetConnected() const { return isInternetConnected_; }
    // Raises onNetworkStateChange with the value, then stores it. Only the per-frame check calls it here.
    void SetIsInternetConnected(bool value);

    // Fetches the time service's answer on Instance (so the fetch survives scene loads) and calls `callback` with it
    // once, on the main thread: success false and currentFileTime 0 when the service cannot be reached, answers with
    // a status outside 2xx, replies 5 characters or fewer, or sends a reply that is not a JSON object of the record's
    // shape. Throws std::invalid_argument for an empty callback.
    void GetServerTime(std::function<void(Result)> callback);
    std::string timeServiceURL() const;

    // The start of the page at `resource`, as the probe reads it: always 80 characters, the first read's characters
    // followed by characters of code 0, or the empty text when the fetch failed, was stopped or answered with a
    // status below 200 or above 298. Blocks; called on the probe thread.
    static std::string GetHtmlFromUri(engine::ConnectivityProbe& probe, const std::string& resource,
                                      std::stop_token stop);

    bool probeRunning() const { return probe_.joinable(); }

    engine::Event<int> onPingChange;
    engine::Event<bool> onNetworkStateChange;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnQuit() override;

private:
    enum class Probed : uint8_t { None, False, True };
    struct Statics {
        engine::Handle<NetworkManager> instance;
    };

    void StartProbe(engine::NetworkStatusService& service);
    void StopProbe();
    engine::Routine PingRoutine(engine::NetworkStatusService& service, std::string host);
    engine::Routine TimeFetchRoutine(std::function<void(Result)> callback);

    int ping_ = 0;
    std::optional<bool> isInternetConnected_;
    // The probe thread's latest answer: the only data the two threads share.
    std::atomic<Probed> internetConnected_{Probed::None};
    engine::RoutineHandle pingRoutine_;
    std::unique_ptr<engine::ConnectivityProbe> probeLine_;
    std::jthread probe_;  // last: stopped and joined before the members it uses go
};

KALIMOR_RECORD(NetworkManager::Result, success, currentFileTime);

}  // namespace CorvelTools
