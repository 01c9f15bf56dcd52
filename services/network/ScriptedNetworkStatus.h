#pragma once
// The network status double, "probe" to scripts: nothing reaches a network; a script answers each request.
//
//   respond {status (default 200), body (default "")}  the answer to the probe's next fetch. When a probe is running
//                                  the action returns once the probe has used the answer and is asking again, so the
//                                  next frame publishes the result; value: true then, false when the answer waits for
//                                  a probe that has not asked yet.
//   ping {ms}                      the next ping's round trip in milliseconds; -1: the ping got no answer.
//   time {body, status (200)}      the answer to the server-time fetch (the oldest pending one, else the next one);
//   time {fail: "reason"}          or its failure.
//   calls                          fetch {url} (once per probe), ping {host}, time {url}.
//
// The probe thread calls in from its own thread; its pause between probes is no pause here, since a script paces the
// probe by its answers. Everything else happens on the driver's thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetworkStatusService.h"
#include "services/ScriptedService.h"

namespace services {

class ScriptedNetworkStatus final : public engine::NetworkStatusService, public ScriptedService {
public:
    // How long an action waits for the probe thread to come back to the double; it needs microseconds, and the bound
    // keeps a stuck thread from hanging a script.
    static constexpr std::chrono::seconds kSettleLimit{5};

    explicit ScriptedNetworkStatus(engine::NetworkStatusSettings settings = {});
    ~ScriptedNetworkStatus() override;

    std::string_view serviceName() const override { return "probe"; }

    const engine::NetworkStatusSettings& settings() const override { return settings_; }
    std::unique_ptr<engine::ConnectivityProbe> OpenProbe() override;
    std::unique_ptr<engine::PendingRequest<engine::PingAnswer>> StartPing(const std::string& host) override;
    std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> StartGet(const std::string& url) override;

protected:
    std::vector<std::string_view> actions() const override { return {"respond", "ping", "time"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;
    void Settle() override;

private:
    class Line;
    template <class Answer>
    struct Slot {
        std::optional<Answer> answer;
    };
    template <class Answer>
    class Request;
    // Answers a script gave and the requests waiting for one, oldest first (main thread only).
    template <class Answer>
    struct Queue {
        std::deque<Answer> answers;
        std::deque<std::weak_ptr<Slot<Answer>>> waiting;
        bool Give(Answer answer);  // true when a waiting request took it
        std::unique_ptr<engine::PendingRequest<Answer>> Start();
    };

    engine::WebAnswer TakeProbeAnswer(const std::string& url, size_t maxBytes, const std::stop_token& stop);
    void CloseLine();
    // With the lock held: every open line asks for an answer and none is left untaken (or no line is open).
    bool ProbesSettled() const;
    bool Respond(const nlohmann::json& command, nlohmann::json* value, std::string* error);
    bool Ping(const nlohmann::json& command, nlohmann::json* value, std::string* error);
    bool Time(const nlohmann::json& command, nlohmann::json* value, std::string* error);

    engine::NetworkStatusSettings settings_;
    // The probe lines' side, shared with their threads.
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<engine::WebAnswer> probeAnswers_;
    uint64_t probeAnswersGiven_ = 0;
    uint64_t probeAnswersTaken_ = 0;
    int openLines_ = 0;
    int askingLines_ = 0;
    // The driver's side.
    Queue<engine::PingAnswer> pings_;
    Queue<engine::WebAnswer> times_;
};

}  // namespace services
