/*
 * Shares by putting the joined text on the clipboard first, then telling the notice and the stage,
 * where attached.
 */
#include "services/share/ClipboardShareSheet.h"

namespace services {

std::string ClipboardShareSheet::ClipboardText(const ShareRequest& request) {
    std::string text(request.subject);
    // No stray line break when either part is empty.
    if (!text.empty() && !request.text.empty()) text += '\n';
    text += request.text;
    return text;
}

bool ClipboardShareSheet::Share(const ShareRequest& request) {
    if (!clipboard_) {
        onError_("share: this session has no clipboard, so nothing was shared");
        return false;
    }
    const std::string text = ClipboardText(request);
    std::string why;
    if (!clipboard_->SetText(text, &why)) {
        onError_("share: " + why);
        return false;
    }
    // Reached only once the clipboard took the text, so a failed share is never announced.
    if (notice_) notice_(std::string(request.title));
    if (stage_) stage_->ShowSheet(request, text);
    return true;
}

}  // namespace services
