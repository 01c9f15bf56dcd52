/*
 * Finds the address a file can be fetched from, without reading the file itself. A local root only
 * needs a look at the disk and answers at once; an Http root is asked about the file, and the
 * address is built from its answer on the worker thread.
 */
#include "services/remote/RestStorage.h"

#include <system_error>

#include "services/network/ReadyRequest.h"
#include "services/network/Url.h"
#include "services/remote/RemoteAnswers.h"
#include "services/remote/RemoteFetch.h"

namespace services {

RestStorage::RestStorage(std::optional<RemoteRoot> root, RemoteLimits limits) : root_(std::move(root)), limits_(limits) {}

std::unique_ptr<engine::PendingRequest<StorageAddress>> RestStorage::RequestDownloadAddress(const std::string& file) {
    auto now = [](std::string url, std::string error) {
        return std::make_unique<ReadyRequest<StorageAddress>>(StorageAddress{std::move(url), std::move(error)});
    };
    if (!root_) return now({}, "no storage is set in the settings");
    // Must come before the name is joined to the folder below, where "../x" would lead out of it.
    if (!IsPlainFileName(file)) return now({}, "not a plain file name");
    if (root_->kind == RemoteRoot::Kind::Local) {
        const std::filesystem::path path = root_->local / file;
        std::error_code ec;
        // A folder of that name counts as no file, and so does an error from the file system,
        // which the error_code overload keeps from throwing.
        if (!std::filesystem::is_regular_file(path, ec)) return now({}, "the storage has no file " + file);
        return now(FileUrlOf(path), {});
    }
    const std::string address = root_->address + "/o/" + EscapeUrlPart(file);
    // The reader runs on the worker thread, so it captures copies of the bucket, name and limits.
    return StartFetch<StorageAddress>(
        address, limits_.metadataBytes, limits_,
        [bucket = root_->address, file, limits = limits_](engine::WebAnswer answer) {
            // Tested before AnswerProblem, which would call it "HTTP 404"; this way a missing file
            // reads the same as with a local folder.
            if (answer.error.empty() && answer.status == 404) return StorageAddress{{}, "the storage has no file " + file};
            if (std::string problem = AnswerProblem(answer); !problem.empty())
                return StorageAddress{{}, "the storage cannot be asked: " + problem};
            return ReadStorageAddress(answer.body, bucket, file, limits);
        });
}

}  // namespace services
