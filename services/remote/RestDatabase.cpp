/*
 * Reads the root's keys in one of three ways: a ready failure when there is no root, a local file
 * read before the call returns, or a fetch on a worker thread. The last two go through the same
 * `read` step, so errors, limits and parsing do not differ between them.
 */
#include "services/remote/RestDatabase.h"

#include "services/network/ReadyRequest.h"
#include "services/remote/RemoteAnswers.h"
#include "services/remote/RemoteFetch.h"

namespace services {

RestDatabase::RestDatabase(std::optional<RemoteRoot> root, RemoteLimits limits) : root_(std::move(root)), limits_(limits) {}

std::unique_ptr<engine::PendingRequest<DatabaseKeys>> RestDatabase::ReadRootKeys() {
    // Holds its own copy of the limits and not `this`, because a fetch runs it on the worker
    // thread and it should not depend on this object's life.
    auto read = [limits = limits_](engine::WebAnswer answer) {
        if (std::string problem = AnswerProblem(answer); !problem.empty())
            return FailedKeys("the database cannot be read: " + problem);
        return ReadDatabaseKeys(answer.body, limits);
    };
    if (!root_) return std::make_unique<ReadyRequest<DatabaseKeys>>(FailedKeys("no database is set in the settings"));
    if (root_->kind == RemoteRoot::Kind::Local)
        return std::make_unique<ReadyRequest<DatabaseKeys>>(read(ReadLocalFile(root_->local, limits_.keysBytes)));
    // Shallow: the children's keys only, not their values.
    return StartFetch<DatabaseKeys>(root_->address + "/.json?shallow=true", limits_.keysBytes, limits_, read);
}

}  // namespace services
