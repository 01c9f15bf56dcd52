#pragma once
// The desktop analytics service: every event is appended as one JSON line to a file in the data folder, e.g.
//   {"event":"progression","status":"complete","name":"Level Win: 3","time":"2024-05-01T10:00:00Z","session":"..."}
// The file is opened for appending at each event and closed again, so a crash loses no event that was written, and a
// full disk costs the event, not the game. A failure is reported once through `onError` (then again only after an
// event got through), since analytics must never flood the log. With a collector address each line is also posted
// there (HttpPoster: in the background, bounded, one line for a failing collector).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/analytics/Analytics.h"
#include "services/network/HttpPoster.h"

namespace services {

class JsonLinesAnalytics final : public Analytics {
public:
    using ErrorSink = std::function<void(std::string)>;

    // `file` is where events go (the settings name it, inside the data folder); `gameKey` names the game's account
    // in every line, as the settings give it.
    JsonLinesAnalytics(std::filesystem::path file, std::string gameKey, ErrorSink onError, std::string collector = {});
    ~JsonLinesAnalytics() override;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view name) override;
    void CustomEvent(std::string_view id) override;

    const std::filesystem::path& file() const { return file_; }
    // The collector's poster; null without a collector.
    HttpPoster* collector() const { return collector_.get(); }

private:
    void Append(nlohmann::json event);

    std::filesystem::path file_;
    std::string gameKey_;
    std::string session_;  // one per run, so lines of different runs can be told apart
    ErrorSink onError_;
    bool failing_ = false;
    std::unique_ptr<HttpPoster> collector_;
};

}  // namespace services
