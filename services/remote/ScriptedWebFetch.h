#pragma once
// The web fetch double, "http" to scripts: each fetch waits for a script's answer for its address.
//   respond {url, status (200), body}      the pending fetch of that address gets this answer
//   respond {url, status (200), image: [w, h]}   a PNG picture of that size (over 2048 a side: only its header,
//                                          for checks that must refuse it before decoding)
//   respond {url, image: [w, h], damage}   the same picture damaged: "truncated", "garbage" or "short" (PlainPicture)
//   respond {url, fail: "reason"}          the fetch gets no answer (no connection, say)
//   respond {url, embedded: true}          the answer the embedded (local) fetch gives for that address
// Without url, a respond answers the oldest pending fetch (a local address differs by machine).
//   calls                                  get {url}
// A body larger than the fetch allows fails as the real fetch does.
#include <memory>

#include "services/ScriptedRequests.h"
#include "services/ScriptedService.h"
#include "services/remote/WebFetch.h"

namespace services {

class ScriptedWebFetch final : public WebFetch, public ScriptedService {
public:
    explicit ScriptedWebFetch(std::unique_ptr<WebFetch> embedded = nullptr);
    ~ScriptedWebFetch() override;

    std::string_view serviceName() const override { return "http"; }
    std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> Get(const std::string& url, size_t maxBytes) override;

protected:
    std::vector<std::string_view> actions() const override { return {"respond"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    std::unique_ptr<WebFetch> embedded_;
    ScriptedRequests<engine::WebAnswer> fetches_;
};

}  // namespace services
