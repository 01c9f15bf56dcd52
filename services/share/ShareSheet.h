#pragma once
// The platform's share sheet: the game hands it a subject, a text and a title and it lets the player share them.
// Whether the player finished sharing never comes back; only whether the sheet could be opened at all.
#include <string_view>

namespace services {

struct ShareRequest {
    std::string_view subject;
    std::string_view text;
    std::string_view title;
};

// Where a share sheet that the game draws itself appears: the game's scene. `shared` is what the player can now pass
// on (the text as the sheet put it, on the clipboard for the desktop's).
class ShareStage {
public:
    virtual ~ShareStage() = default;
    virtual void ShowSheet(const ShareRequest& request, std::string_view shared) = 0;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Where a sheet drawn by the game shows (null: nowhere); sheets of the platform's own ignore it.
    virtual void SetStage(ShareStage* /*stage*/) {}
    // False when the sheet could not be opened (then nothing was shared).
    virtual bool Share(const ShareRequest& request) = 0;
};

}  // namespace services
