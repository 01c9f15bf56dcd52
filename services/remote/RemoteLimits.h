#pragma once
// How much the remote database, storage and web fetches may take: every answer is bounded in bytes and every wait
// in time, since a remote answer is untrusted (a hostile or broken server must cost a failed read, nothing more).
#include <chrono>
#include <cstddef>

namespace services {

struct RemoteLimits {
    std::chrono::milliseconds wait{15000};  // the whole of one request, from the settings
    size_t keysBytes = 256 * 1024;          // the database root's answer
    size_t maxKeys = 1000;
    size_t maxKeyBytes = 128;               // one code
    size_t metadataBytes = 64 * 1024;       // the storage's answer about one file
    size_t addressBytes = 2048;             // one download address
    size_t jsonDepth = 64;
};

}  // namespace services
