#include "engine/json/JsonTextWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// What a byte of a text needs: nothing (copied within a run), an escape, or a check of the UTF-8 sequence it starts.
enum class ByteKind : uint8_t { Plain, Escape, Multibyte };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int byte = 0; byte < 256; ++byte) {
        if (byte < 0x20 || byte == '"' || byte == '\\') kinds[byte] = ByteKind::Escape;
        else if (byte >= 0x80) kinds[byte] = ByteKind::Multibyte;
        else kinds[byte] = ByteKind::Plain;
    }
    return kinds;
}();

// The short escapes JSON has; every other control character is written as \u00xx.
char ShortEscape(unsigned char byte) {
    switch (byte) {
        case '\b': return 'b';
        case '\t': return 't';
        case '\n': return 'n';
        case '\f': return 'f';
        case '\r': return 'r';
        case '"': return '"';
        case '\\': return '\\';
        default: return 0;
    }
}

}  // namespace

void JsonTextWriter::Grow(size_t size) {
    // Doubling keeps the cost of growing (a copy and the fill of the new room) in proportion to the text.
    out_.resize(std::max({out_.size() * 2, used_ + size, size_t{256}}));
}

void JsonTextWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    Separate();
    // nlohmann's own shortest-digits routine, the one its dump() calls, so the digits match it in every case.
    constexpr size_t kRoom = 64;  // what dump() gives it
    char* at = Room(kRoom);
    used_ = static_cast<size_t>(nlohmann::detail::to_chars(at, at + kRoom, value) - out_.data());
    needComma_ = true;
}

void JsonTextWriter::AppendString(std::string_view text) {
    Put('"');
    size_t runStart = 0;  // start of the bytes not yet written, all of which are written as they are
    size_t i = 0;
    auto flushRun = [&] { Put(text.substr(runStart, i - runStart)); };
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (kByteKinds[byte]) {
            case ByteKind::Plain: ++i; break;
            case ByteKind::Escape: {
                flushRun();
                if (const char escape = ShortEscape(byte)) {
                    Put('\\');
                    Put(escape);
                } else {
                    constexpr char kHex[] = "0123456789abcdef";
                    const char code[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
                    Put(std::string_view(code, sizeof code));
                }
                runStart = ++i;
                break;
            }
            case ByteKind::Multibyte: {
                // An ill-formed part becomes one U+FFFD, as nlohmann's writer does: the byte that breaks a sequence
                // starts the next one.
                const utf8::Sequence sequence = utf8::Read(text, i);
                if (sequence.valid) {
                    i += sequence.length;
                } else {
                    flushRun();
                    Put("\xEF\xBF\xBD");
                    i += sequence.length;
                    runStart = i;
                }
                break;
            }
        }
    }
    flushRun();
    Put('"');
}

}  // namespace engine
