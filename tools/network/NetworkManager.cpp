#include "tools/network/NetworkManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "engine/routine/Wait.h"

namespace CorvelTools {

namespace {

// A reply this short cannot hold the time; the service's own replies are a few hundred characters.
constexpr size_t kShortestTimeReply = 5;
// A world-clock reply is one flat object.
constexpr size_t kTimeReplyDepth = 8;

NetworkManager::Result ReadServerTime(const std::optional<engine::WebAnswer>& answer) {
    NetworkManager::Result result;
    if (!answer || !answer->error.empty() || answer->status < 200 || answer->status > 299 ||
        answer->body.size() <= kShortestTimeReply)
        return result;
    // A reply that is not a JSON object of the record's shape is a failed fetch too: the caller hears of it rather
    // than waiting for a callback that never comes.
    std::string why;
    const std::optional<nlohmann::json> reply = engine::ParseJson(answer->body, kTimeReplyDepth, &why);
    NetworkManager::Result parsed;
    if (!reply || !engine::FromJson(*reply, parsed, &why)) return result;
    result.success = true;
    result.currentFileTime = parsed.currentFileTime;
    return result;
}

}  // namespace

NetworkManager& NetworkManager::Instance(engine::Engine& engine) {
    engine::Handle<NetworkManager>& instance = engine.Shared<Statics>().instance;
    if (NetworkManager* live = instance.Get(); live && !live->IsDestroyed()) return *live;
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    NetworkManager& made = object.AddComponent<NetworkManager>();
    instance = made.handleAs<NetworkManager>();
    return made;
}

void NetworkManager::SetPing(int value) {
    if (value != ping_) onPingChange.Raise(value);
    ping_ = value;
}

bool NetworkManager::IsInternetConnected() const {
    if (!isInternetConnected_)
        throw std::logic_error("NetworkManager.IsInternetConnected: no probe result has been published yet");
    return *isInternetConnected_;
}

void NetworkManager::SetIsInternetConnected(bool value) {
    onNetworkStateChange.Raise(value);
    isInternetConnected_ = value;
}

std::string NetworkManager::timeServiceURL() const {
    const engine::NetworkStatusService* service = engine::FindNetworkStatus(engine());
    if (!service || service->settings().timeServiceHost.empty()) return {};
    return "http://" + service->settings().timeServiceHost + std::string(kTimeServicePath);
}

void NetworkManager::GetServerTime(std::function<void(Result)> callback) {
    if (!callback) throw std::invalid_argument("NetworkManager.GetServerTime needs a callback");
    NetworkManager& host = Instance(engine());
    host.StartRoutine(host.TimeFetchRoutine(std::move(callback)));
}

std::string NetworkManager::GetHtmlFromUri(engine::ConnectivityProbe& probe, const std::string& resource,
                                           std::stop_token stop) {
    const engine::WebAnswer answer = probe.FetchStart(resource, kProbeCharacters, std::move(stop));
    if (!answer.error.empty() || answer.status < 200 || answer.status > 298) return {};
    // All 80 places of the read buffer, those the read did not fill holding code 0.
    std::string page(kProbeCharacters, '\0');
    std::copy_n(answer.body.begin(), std::min(answer.body.size(), kProbeCharacters), page.begin());
    return page;
}

void NetworkManager::OnCreated() {
    object().SetParent(nullptr);
    object().KeepAcrossSceneLoads();
}

void NetworkManager::OnStart() {
    engine::NetworkStatusService* service = engine::FindNetworkStatus(engine());
    if (!service) {
        engine().log().Error("NetworkManager: this engine has no network status service, so the internet counts as "
                             "not connected and no ping is measured");
        internetConnected_.store(Probed::False, std::memory_order_release);
        return;
    }
    // The desktop builds are Linux ones, where a ping can always be tried. The ping asks first, on this thread, so
    // the order of the two first requests never depends on when the probe thread gets going.
    if (!service->settings().pingTarget.empty())
        pingRoutine_ = StartRoutine(PingRoutine(*service, service->settings().pingTarget));
    StartProbe(*service);
}

void NetworkManager::StartProbe(engine::NetworkStatusService& service) {
    const engine::NetworkStatusSettings& settings = service.settings();
    if (settings.probeAddress.empty() || settings.probeMarker.empty()) {
        // Nothing to ask (the settings said so, once, at start): never connected.
        internetConnected_.store(Probed::False, std::memory_order_release);
        return;
    }
    probeLine_ = service.OpenProbe();
    probe_ = std::jthread([this, line = probeLine_.get(), address = settings.probeAddress,
                           marker = settings.probeMarker](std::stop_token stop) {
        while (!stop.stop_requested()) {
            const std::string page = GetHtmlFromUri(*line, address, stop);
            if (stop.stop_requested()) break;  // an interrupted fetch says nothing about the network
            const bool connected = !page.empty() && page.find(marker) != std::string::npos;
            internetConnected_.store(connected ? Probed::True : Probed::False, std::memory_order_release);
            if (!line->Rest(kProbePeriod, stop)) break;
        }
    });
}

void NetworkManager::StopProbe() {
    if (probe_.joinable()) {
        probe_.request_stop();
        probe_.join();
    }
    probeLine_.reset();
}

void NetworkManager::OnFrame() {
    const Probed latest = internetConnected_.load(std::memory_order_acquire);
    if (latest == Probed::False && isInternetConnected_ != false)
        SetIsInternetConnected(false);
    else if (latest == Probed::True && isInternetConnected_ != true)
        SetIsInternetConnected(true);
}

void NetworkManager::OnDestroyed() { StopProbe(); }

void NetworkManager::OnQuit() {
    StopProbe();
    StopRoutine(pingRoutine_);  // its pending ping, and the thread working on it, go now
}

engine::Routine NetworkManager::PingRoutine(engine::NetworkStatusService& service, std::string host) {
    for (;;) {
        std::unique_ptr<engine::PendingRequest<engine::PingAnswer>> request = service.StartPing(host);
        std::optional<engine::PingAnswer> answer;
        co_await engine::UntilWait([&] {
            answer = request->Poll();
            return answer.has_value();
        });
        request.reset();
        SetPing(answer->reached ? answer->milliseconds : kNoAnswer);
        co_await engine::ScaledSecondsWait(kPingPauseSeconds);
    }
}

engine::Routine NetworkManager::TimeFetchRoutine(std::function<void(Result)> callback) {
    engine::NetworkStatusService* service = engine::FindNetworkStatus(engine());
    const std::string url = timeServiceURL();
    std::optional<engine::WebAnswer> answer;
    if (service && !url.empty()) {
        std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> request = service->StartGet(url);
        co_await engine::UntilWait([&] {
            answer = request->Poll();
            return answer.has_value();
        });
    } else {
        co_await engine::NextFrame{};  // the answer comes later, as a fetched one would, never inside the call
    }
    callback(ReadServerTime(answer));
}

}  // namespace CorvelTools
