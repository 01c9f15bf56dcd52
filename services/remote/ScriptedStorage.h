#pragma once
// The file storage double, "storage" to scripts: each address request waits for a script's answer for its file.
//   answer {file, url}             the pending request for that file gets this address
//   answer {file, fail: true}      it fails
//   answer {file, embedded: true}  it gets the embedded storage's address (the shipped file's)
//   calls                          address {file}
#include <memory>

#include "services/ScriptedRequests.h"
#include "services/ScriptedService.h"
#include "services/remote/FileStorage.h"

namespace services {

class ScriptedStorage final : public FileStorage, public ScriptedService {
public:
    explicit ScriptedStorage(std::unique_ptr<FileStorage> embedded = nullptr);
    ~ScriptedStorage() override;

    std::string_view serviceName() const override { return "storage"; }
    std::unique_ptr<engine::PendingRequest<StorageAddress>> RequestDownloadAddress(const std::string& file) override;

protected:
    std::vector<std::string_view> actions() const override { return {"answer"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    std::unique_ptr<FileStorage> embedded_;
    ScriptedRequests<StorageAddress> requests_;
};

}  // namespace services
