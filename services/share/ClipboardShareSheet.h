#pragma once
// The desktop's share sheet: a desktop has no share dialog, so the subject and the text go on the clipboard, ready to
// paste into a message, and the game's sheet (the stage) tells the player so. The front end's `notice` hears the title
// of each share (for its log). Without a clipboard (or when it refuses) that is one line to the error sink and the
// share fails.
#include <functional>
#include <string>

#include "engine/backend/Clipboard.h"
#include "engine/log/LineSink.h"
#include "services/share/ShareSheet.h"

namespace services {

class ClipboardShareSheet final : public ShareSheet {
public:
    explicit ClipboardShareSheet(engine::LineSink onError) : onError_(std::move(onError)) {}

    // The front end's clipboard (which must outlive this, or be detached with null) and where the notice goes.
    void Attach(engine::Clipboard* clipboard, engine::LineSink notice) {
        clipboard_ = clipboard;
        notice_ = std::move(notice);
    }

    void SetStage(ShareStage* stage) override { stage_ = stage; }
    bool Share(const ShareRequest& request) override;

    // What goes on the clipboard: the subject, then the text on the next line.
    static std::string ClipboardText(const ShareRequest& request);

private:
    engine::Clipboard* clipboard_ = nullptr;
    ShareStage* stage_ = nullptr;
    engine::LineSink notice_;
    engine::LineSink onError_;
};

}  // namespace services
