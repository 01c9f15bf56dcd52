#pragma once
// The remote database of sponsor codes, as the game reads it: one read of the root's child keys, in the order the
// database lists them (the children's values are not read). The answer comes later, polled once per frame on the
// main thread; dropping the request abandons it.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkStatusService.h"

namespace services {

struct DatabaseKeys {
    std::vector<std::string> keys;
    std::string error;  // why the read failed or was cancelled; "" when it was read
};

class RemoteDatabase {
public:
    virtual ~RemoteDatabase() = default;
    virtual std::unique_ptr<engine::PendingRequest<DatabaseKeys>> ReadRootKeys() = 0;
};

}  // namespace services
