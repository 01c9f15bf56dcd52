#pragma once
// A request whose answer is known when it is made (a local file read at once, a refused address): Poll answers it
// from the first frame on, as a pending request that came back at once.
#include <optional>
#include <utility>

#include "engine/net/NetworkStatusService.h"

namespace services {

template <class Answer>
class ReadyRequest final : public engine::PendingRequest<Answer> {
public:
    explicit ReadyRequest(Answer answer) : answer_(std::move(answer)) {}
    std::optional<Answer> Poll() override { return answer_; }

private:
    Answer answer_;
};

}  // namespace services
