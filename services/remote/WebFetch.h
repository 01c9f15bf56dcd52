#pragma once
// Web fetches of the game: a GET of an address, its body read whole up to `maxBytes` (a larger body is an error,
// not a cut one). The answer comes later, polled once per frame on the main thread; dropping the request stops it.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/NetworkStatusService.h"

namespace services {

class WebFetch {
public:
    virtual ~WebFetch() = default;
    virtual std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> Get(const std::string& url, size_t maxBytes) = 0;
};

}  // namespace services
