#pragma once
// The desktop analytics service: every event is appended as one JSON line to a file in the data folder, e.g.
//   {"event":"progression","status":"complete","name":"Level Win: 3","time":"2024-05-01T10:00:00Z","session":"..."}
// The file is opened for appending at each event and closed again, so a crash loses no event that was written, and a
// full disk costs the event, not the game. A failure is reported once through `onError` (then again only after an
// event got through), since analytics must never flood the log. With a collector address each line is also posted
// there (HttpPoster: in the background, bounded, one line for a failing collector).
//
// Years of play must not fill a disk: a line that would take the file past `maxFileBytes` first moves it to
// "<file>.1" (replacing the older one there), so at most two files of about that size exist, the newest events kept.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/log/LineSink.h"
#include "services/ServiceSettings.h"
#include "services/analytics/Analytics.h"
#include "services/network/HttpPoster.h"

namespace services {

class JsonLinesAnalytics final : public Analytics {
public:

    // `file` is where events go (the settings name it, inside the data folder); `gameKey` names the game's account
    // in every line, as the settings give it.
    JsonLinesAnalytics(std::filesystem::path file, std::string gameKey, engine::LineSink onError, std::string collector = {},
                       uintmax_t maxFileBytes = AnalyticsSettings::kDefaultMaxFileBytes);
    ~JsonLinesAnalytics() override;

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view name) override;
    void CustomEvent(std::string_view id) override;

    const std::filesystem::path& file() const { return file_; }
    // Where the file goes when it is full.
    std::filesystem::path olderFile() const;
    // The collector's poster; null without a collector.
    HttpPoster* collector() const { return collector_.get(); }

private:
    void Append(nlohmann::json event);
    // Moves a file that `bytes` more would take past the bound to olderFile(); false with *error when it cannot.
    bool MakeRoomFor(size_t bytes, std::string* error);

    std::filesystem::path file_;
    std::string gameKey_;
    std::string session_;  // one per run, so lines of different runs can be told apart
    engine::LineSink onError_;
    uintmax_t maxFileBytes_;
    bool failing_ = false;
    bool rotationFailing_ = false;
    std::unique_ptr<HttpPoster> collector_;
};

}  // namespace services
