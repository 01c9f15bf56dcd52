#pragma once
// The system clipboard, as far as the game uses it: putting a text on it. The SDL backend fills it in; headless
// sessions have none.
#include <string>
#include <string_view>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False with one line in *error when the text could not be put on the clipboard.
    virtual bool SetText(std::string_view text, std::string* error) = 0;
};

}  // namespace engine
