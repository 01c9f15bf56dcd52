#pragma once
// The remote file storage of sponsor pictures, as the game reads it: the download address of a file at the top of
// the storage, by its plain name ("acme.png"). The answer comes later, polled once per frame on the main thread.
#include <memory>
#include <string>

#include "engine/net/NetworkStatusService.h"

namespace services {

struct StorageAddress {
    std::string url;    // the address to fetch the file from
    std::string error;  // why there is none (no such file, no answer); "" when there is
};

class FileStorage {
public:
    virtual ~FileStorage() = default;
    virtual std::unique_ptr<engine::PendingRequest<StorageAddress>> RequestDownloadAddress(const std::string& file) = 0;
};

}  // namespace services
