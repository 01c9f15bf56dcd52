#pragma once
// The desktop remote database: a REST root read over libcurl (`GET <root>/.json?shallow=true`, on a worker thread
// of the request's own, bounded in time and bytes, stopped when the request is dropped), or a local JSON file read
// at once (the embedded default). Both answers are read the same way (RemoteAnswers.h).
#include "services/remote/RemoteDatabase.h"
#include <optional>

#include "services/network/CurlFetch.h"
#include "services/remote/RemoteLimits.h"
#include "services/remote/RemoteRoot.h"

namespace services {

class RestDatabase final : public RemoteDatabase {
public:
    // No root (the settings name none, or a wrong one): every request fails at once.
    RestDatabase(std::optional<RemoteRoot> root, RemoteLimits limits);
    std::unique_ptr<engine::PendingRequest<DatabaseKeys>> ReadRootKeys() override;

private:
    std::optional<RemoteRoot> root_;
    CurlLibrary curl_;  // libcurl set up before any worker thread uses it
    RemoteLimits limits_;
};

}  // namespace services
