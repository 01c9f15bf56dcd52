#include "engine/text/Utf16.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One conversion descriptor, closed when done.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in` into `out` (which must be large enough); on failure answers errno and leaves `consumed`
    // at the offset of the first byte that could not be converted.
    int Run(const char* in, size_t inBytes, char* out, size_t outBytes, size_t* consumed, size_t* produced) {
        char* inPtr = const_cast<char*>(in);  // iconv's signature is not const-correct; it only reads the input
        char* outPtr = out;
        size_t inLeft = inBytes;
        size_t outLeft = outBytes;
        const size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        const int failure = result == static_cast<size_t>(-1) ? errno : 0;
        *consumed = inBytes - inLeft;
        *produced = outBytes - outLeft;
        return failure;
    }

private:
    iconv_t cd_;
};

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

}  // namespace

std::string CodePointName(char32_t value) { return "U+" + Hex(static_cast<unsigned>(value), 4); }

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error) {
    if (text.empty()) return std::u16string();
    Converter converter(kUtf16Native, "UTF-8");
    if (!converter.ok()) {
        SetError(error, std::string("UTF-8 conversion is unavailable: ") + std::strerror(errno));
        return std::nullopt;
    }
    // Every UTF-8 byte yields at most one UTF-16 code unit, so one pass always fits.
    std::u16string out(text.size(), u'\0');
    size_t consumed = 0;
    size_t produced = 0;
    const int failure = converter.Run(text.data(), text.size(), reinterpret_cast<char*>(out.data()),
                                      out.size() * sizeof(char16_t), &consumed, &produced);
    if (failure == EINVAL) {
        SetError(error, "truncated UTF-8 character at byte " + std::to_string(consumed));
        return std::nullopt;
    }
    if (failure != 0) {
        const auto byte = static_cast<unsigned char>(text[consumed]);
        SetError(error, "invalid UTF-8 at byte " + std::to_string(consumed) + " (0x" + Hex(byte, 2) + ")");
        return std::nullopt;
    }
    out.resize(produced / sizeof(char16_t));
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text, std::string* error) {
    if (text.empty()) return std::string();
    Converter converter("UTF-8", kUtf16Native);
    if (!converter.ok()) {
        SetError(error, std::string("UTF-16 conversion is unavailable: ") + std::strerror(errno));
        return std::nullopt;
    }
    // At most three UTF-8 bytes per code unit (a surrogate pair: four bytes for two units).
    std::string out(text.size() * 3, '\0');
    size_t consumed = 0;
    size_t produced = 0;
    const int failure = converter.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t),
                                      out.data(), out.size(), &consumed, &produced);
    if (failure != 0) {
        // A lone high surrogate at the very end comes back as "incomplete" (EINVAL); it is unpaired all the same.
        const size_t unit = consumed / sizeof(char16_t);
        SetError(error, "unpaired UTF-16 surrogate at code unit " + std::to_string(unit) + " (" +
                            CodePointName(text[unit]) + ")");
        return std::nullopt;
    }
    out.resize(produced);
    return out;
}

}  // namespace engine
