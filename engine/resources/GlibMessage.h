#pragma once
// The message of a GLib error (librsvg, gdk-pixbuf) as one line for the log: line breaks inside it become spaces,
// trailing ones go, and the error is freed.
#include <glib.h>

#include <string>
#include <string_view>

namespace engine {

inline std::string TakeGlibMessage(GError* error, std::string_view fallback) {
    std::string text = error && error->message ? std::string(error->message) : std::string(fallback);
    if (error) g_error_free(error);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace engine
