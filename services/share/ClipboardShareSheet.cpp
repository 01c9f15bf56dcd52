/*
 * Turns a share request into clipboard text, then ends in one error line or, once the clipboard
 * has taken the text, in the notice.
 */
#include "services/share/ClipboardShareSheet.h"

namespace services {

std::string ClipboardShareSheet::ClipboardText(const ShareRequest& request) {
    std::string text(request.subject);
    // The newline goes in only between two non-empty parts, so a lone subject or text gets no
    // blank line.
    if (!text.empty() && !request.text.empty()) text += '\n';
    text += request.text;
    return text;
}

void ClipboardShareSheet::Share(const ShareRequest& request) {
    if (!clipboard_) {
        onError_("share: this session has no clipboard, so nothing was shared");
        return;
    }
    std::string why;
    if (!clipboard_->SetText(ClipboardText(request), &why)) {
        onError_("share: " + why);
        return;
    }
    if (notice_) notice_(std::string(request.title));
}

}  // namespace services
