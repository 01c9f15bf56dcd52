#pragma once
// Reading what the remote database and storage answer, the same for a REST service and for local files: the text is
// untrusted, so it is parsed with a depth limit and every part is bounded (RemoteLimits).
//
// The database's root, as `GET <root>/.json?shallow=true` or the local file gives it: a JSON object whose member
// names are the codes, in the order listed (values are not read), or null for an empty root.
// The storage's answer about one file (`GET <bucket>/o/<name>`): a JSON object with the file's "name" and, when the
// storage hands out tokens, "downloadTokens" (the first of a comma-separated list is used).
#include <string>
#include <string_view>

#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"
#include "services/remote/RemoteLimits.h"

namespace services {

DatabaseKeys ReadDatabaseKeys(std::string_view text, const RemoteLimits& limits);

// The download address of `name` at `bucket` from the storage's answer about it.
StorageAddress ReadStorageAddress(std::string_view text, std::string_view bucket, std::string_view name,
                                  const RemoteLimits& limits);

// The answer of a fetch that should hold a JSON text: its body, or the reason it cannot be read as one.
DatabaseKeys FailedKeys(std::string why);

}  // namespace services
