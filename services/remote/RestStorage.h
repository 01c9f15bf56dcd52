#pragma once
// The desktop file storage: a REST bucket asked over libcurl about one file (`GET <bucket>/o/<name>`; the name is
// percent-encoded) on a worker thread of the request's own, or a local folder looked into at once (the embedded
// default), whose address is the file's file:// address. A name that is not a plain file name is refused.
#include "services/remote/FileStorage.h"
#include <optional>

#include "services/network/CurlFetch.h"
#include "services/remote/RemoteLimits.h"
#include "services/remote/RemoteRoot.h"

namespace services {

class RestStorage final : public FileStorage {
public:
    // No root (the settings name none, or a wrong one): every request fails at once.
    RestStorage(std::optional<RemoteRoot> root, RemoteLimits limits);
    std::unique_ptr<engine::PendingRequest<StorageAddress>> RequestDownloadAddress(const std::string& file) override;

private:
    std::optional<RemoteRoot> root_;
    CurlLibrary curl_;  // libcurl set up before any worker thread uses it
    RemoteLimits limits_;
};

}  // namespace services
