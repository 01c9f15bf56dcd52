/*
 * Plays the network from a script: probes, pings and time fetches get the answers that script
 * actions hand in, whether the answer or the request comes first. A probe line blocks in
 * TakeProbeAnswer until Respond supplies an answer, with mutex_ and changed_ coordinating the line
 * counters and the answer queue between threads. Pings and time fetches do not block: each shares
 * a slot with the Queue that answers it and is polled. Script commands enter through OnAction.
 */
#include "services/network/ScriptedNetworkStatus.h"

#include <span>
#include <utility>

#include "engine/json/JsonFields.h"

namespace services {

using nlohmann::json;

// Keeps a plain reference, so the owner must outlive it. Its destructor lowers the count of open
// lines that ProbesSettled relies on.
class ScriptedNetworkStatus::Line final : public engine::ConnectivityProbe {
public:
    explicit Line(ScriptedNetworkStatus& owner) : owner_(owner) {}
    ~Line() override { owner_.CloseLine(); }

    engine::WebAnswer FetchStart(const std::string& url, size_t maxBytes, std::stop_token stop) override {
        return owner_.TakeProbeAnswer(url, maxBytes, stop);
    }
    // Does not wait out the period, so a scripted run loses no time between fetches; only a stop
    // gives false.
    bool Rest(std::chrono::milliseconds, std::stop_token stop) override { return !stop.stop_requested(); }

private:
    ScriptedNetworkStatus& owner_;
};

// Owns its slot, while the queue keeps only a weak pointer to it. Poll gives nullopt until the
// answer is filled in and the same answer from then on; dropping the request lets the weak pointer
// expire.
template <class Answer>
class ScriptedNetworkStatus::Request final : public engine::PendingRequest<Answer> {
public:
    explicit Request(std::shared_ptr<Slot<Answer>> slot) : slot_(std::move(slot)) {}
    std::optional<Answer> Poll() override { return slot_->answer; }

private:
    std::shared_ptr<Slot<Answer>> slot_;
};

// Gives the answer to the oldest request still alive and returns true; without one, stores it for
// a later Start and returns false. An answer is stored only when waiting is empty, and Start
// queues a slot only when answers is empty, so the two are never filled together.
template <class Answer>
bool ScriptedNetworkStatus::Queue<Answer>::Give(Answer answer) {
    while (!waiting.empty()) {
        std::shared_ptr<Slot<Answer>> slot = waiting.front().lock();
        waiting.pop_front();
        if (!slot) continue;  // its requester gave up
        slot->answer = std::move(answer);
        return true;
    }
    answers.push_back(std::move(answer));
    return false;
}

template <class Answer>
std::unique_ptr<engine::PendingRequest<Answer>> ScriptedNetworkStatus::Queue<Answer>::Start() {
    auto slot = std::make_shared<Slot<Answer>>();
    if (!answers.empty()) {
        slot->answer = std::move(answers.front());
        answers.pop_front();
    } else {
        waiting.push_back(slot);
    }
    return std::make_unique<Request<Answer>>(std::move(slot));
}

ScriptedNetworkStatus::ScriptedNetworkStatus(engine::NetworkStatusSettings settings) : settings_(std::move(settings)) {}

ScriptedNetworkStatus::~ScriptedNetworkStatus() = default;

std::unique_ptr<engine::ConnectivityProbe> ScriptedNetworkStatus::OpenProbe() {
    std::lock_guard lock(mutex_);
    ++openLines_;
    return std::make_unique<Line>(*this);
}

void ScriptedNetworkStatus::CloseLine() {
    std::lock_guard lock(mutex_);
    --openLines_;
    changed_.notify_all();
}

engine::WebAnswer ScriptedNetworkStatus::TakeProbeAnswer(const std::string& url, size_t maxBytes,
                                                         const std::stop_token& stop) {
    RecordCall({{"call", "fetch"}, {"url", url}});
    std::unique_lock lock(mutex_);
    // Announced because a script may be waiting for the lines to ask. Later, lowering this count
    // and taking the answer happen under one lock, so ProbesSettled never sees a half-done step.
    ++askingLines_;
    changed_.notify_all();
    const bool answered = changed_.wait(lock, stop, [this] { return !probeAnswers_.empty(); });
    --askingLines_;
    changed_.notify_all();
    // An answer already queued wins over a stop: the wait is false only when there is none.
    if (!answered) return engine::WebAnswer::Failure("stopped");
    engine::WebAnswer answer = std::move(probeAnswers_.front());
    probeAnswers_.pop_front();
    ++probeAnswersTaken_;
    // Cut like the first read of a real fetch: a 100-byte body with maxBytes 64 gives 64 bytes.
    if (answer.body.size() > maxBytes) answer.body.resize(maxBytes);
    return answer;
}

// Call with mutex_ held. With one line open and asking, a new answer makes this false; the line
// takes it and the asking count falls to 0 of 1; it is true again once the line asks for more or
// closes. So a settled state means the lines have dealt with what they were given.
bool ScriptedNetworkStatus::ProbesSettled() const {
    return openLines_ == 0 || (askingLines_ == openLines_ && probeAnswers_.empty());
}

void ScriptedNetworkStatus::Settle() {
    std::unique_lock lock(mutex_);
    // The limit keeps a line that never asks again from hanging the script.
    changed_.wait_for(lock, kSettleLimit, [this] { return ProbesSettled(); });
}

std::unique_ptr<engine::PendingRequest<engine::PingAnswer>> ScriptedNetworkStatus::StartPing(const std::string& host) {
    RecordCall({{"call", "ping"}, {"host", host}});
    return pings_.Start();
}

std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> ScriptedNetworkStatus::StartGet(const std::string& url) {
    RecordCall({{"call", "time"}, {"url", url}});
    return times_.Start();
}

namespace {

// True when the action's fields fit; otherwise false with the problem, named after the action.
bool CheckAction(const json& command, std::span<const engine::JsonField> fields, std::string_view action,
                 std::string* error) {
    std::string problem = engine::CheckJsonFields(command, fields);
    if (problem.empty()) return true;
    if (error) *error = "probe " + std::string(action) + ": " + problem;
    return false;
}

constexpr engine::JsonField kStatus = {.name = "status", .type = engine::JsonType::Integer, .min = 100, .max = 999};

}  // namespace

bool ScriptedNetworkStatus::Respond(const json& command, json* value, std::string* error) {
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"}, kStatus,
        {.name = "body", .type = engine::JsonType::String}};
    if (!CheckAction(command, kFields, "respond", error)) return false;
    engine::WebAnswer answer = engine::WebAnswer::Reply(command.value("status", 200), command.value("body", std::string()));
    std::unique_lock lock(mutex_);
    probeAnswers_.push_back(std::move(answer));
    const uint64_t mine = ++probeAnswersGiven_;
    changed_.notify_all();
    if (openLines_ > 0) changed_.wait_for(lock, kSettleLimit, [this] { return ProbesSettled(); });
    // Answers are taken in order, so the count taken shows whether this one is gone. If two were
    // given and one taken, mine is 2 and the result is false.
    if (value) *value = probeAnswersTaken_ >= mine;
    return true;
}

bool ScriptedNetworkStatus::Ping(const json& command, json* value, std::string* error) {
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"},
        {.name = "ms", .type = engine::JsonType::Integer, .required = true, .min = -1, .max = 600000}};
    if (!CheckAction(command, kFields, "ping", error)) return false;
    const int ms = command.at("ms").get<int>();
    // -1 stands for no answer, while 0 is a host that was reached.
    engine::PingAnswer answer =
        ms < 0 ? engine::PingAnswer::Unreached("no answer (scripted)") : engine::PingAnswer::Reached(ms);
    if (value) *value = pings_.Give(std::move(answer));
    return true;
}

bool ScriptedNetworkStatus::Time(const json& command, json* value, std::string* error) {
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"}, kStatus,
        {.name = "body", .type = engine::JsonType::String},
        {.name = "fail", .type = engine::JsonType::String, .nonEmpty = true}};
    if (!CheckAction(command, kFields, "time", error)) return false;
    // Equal means both were given or neither, and both cases are refused.
    if (command.contains("fail") == command.contains("body")) {
        if (error) *error = "probe time: give either \"body\" (the reply) or \"fail\" (why the fetch failed)";
        return false;
    }
    engine::WebAnswer answer =
        command.contains("fail")
            ? engine::WebAnswer::Failure(command.at("fail").get<std::string>())
            : engine::WebAnswer::Reply(command.value("status", 200), command.at("body").get<std::string>());
    if (value) *value = times_.Give(std::move(answer));
    return true;
}

bool ScriptedNetworkStatus::OnAction(std::string_view action, const json& command, json* value, std::string* error) {
    using Handler = bool (ScriptedNetworkStatus::*)(const json&, json*, std::string*);
    static constexpr std::pair<std::string_view, Handler> kActions[] = {
        {"respond", &ScriptedNetworkStatus::Respond},
        {"ping", &ScriptedNetworkStatus::Ping},
        {"time", &ScriptedNetworkStatus::Time},
    };
    for (const auto& [name, handler] : kActions)
        if (name == action) return (this->*handler)(command, value, error);
    // An action not in the table is left to the base class.
    return ScriptedService::OnAction(action, command, value, error);
}

}  // namespace services
