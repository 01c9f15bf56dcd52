// Feeds arbitrary bytes to the services' settings as the data folder's settings.json, over the shipped file, and on
// to the store's and adverts' settings and the scripted services made from them, as the headless game starts. The
// merge is refused with one line naming the file, or it keeps every rule the services rely on: the analytics file
// stays inside the data folder, a local root is an absolute path, the wait is 1 to 120 seconds, and each note is
// one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/BoundedFile.h"
#include "services/PlatformServices.h"
#include "services/ServiceSettings.h"
#include "services/remote/RemoteRoot.h"

namespace {

const std::filesystem::path kAssets = KALIMOR_SOURCE_ASSETS;

const std::string& Shipped() {
    static const std::string text = [] {
        std::string error;
        auto read = engine::ReadBoundedFile(kAssets / "config/settings.json", services::ServiceSettings::kMaxBytes,
                                            &error);
        if (!read) std::abort();
        return *read;
    }();
    return text;
}

bool OneLineEach(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.empty() || line.find('\n') != std::string::npos) return false;
    return true;
}

bool Sound(const std::optional<services::RemoteRoot>& root) {
    return !root || root->kind == services::RemoteRoot::Kind::Http || root->local.is_absolute();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto settings = services::ServiceSettings::Parse(Shipped(), "assets/config/settings.json", text,
                                                           "settings.json", &error, kAssets);
    if (!settings) {
        if (error.rfind("settings.json: ", 0) != 0 && error.rfind("assets/config/settings.json", 0) != 0) std::abort();
        if (error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (!services::IsPlainFileName(settings->analytics.file) || !OneLineEach(settings->notes)) std::abort();
    if (!Sound(settings->remote.database) || !Sound(settings->remote.storage)) std::abort();
    const auto wait = settings->remote.limits.wait.count();
    if (wait < 1000 || wait > 120000) std::abort();

    const auto made = services::PlatformServices::Scripted(&*settings);
    if (!OneLineEach(made->storeNotes())) std::abort();
    return 0;
}
