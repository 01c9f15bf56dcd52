#pragma once
// The platform's share sheet: the game hands it a subject, a text and a title and it lets the player share them.
// Whether the player finished sharing never comes back.
#include <string_view>

namespace services {

struct ShareRequest {
    std::string_view subject;
    std::string_view text;
    std::string_view title;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

}  // namespace services
