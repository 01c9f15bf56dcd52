#pragma once
// Compact JSON text written straight into a string, value by value, with no json value built first. The bytes are
// exactly those nlohmann-json's dump() gives for the same values (no indent, UTF-8 kept as is, bad UTF-8 replaced by
// U+FFFD): saves written before were made by dump(), and an unchanged save is recognised by comparing texts.
//
// The caller gives the shape (Begin/End, a Key before each member); commas and colons are placed here.
//
//     JsonTextWriter writer;
//     writer.BeginObject();
//     writer.Key("coins");
//     writer.Signed(250);
//     writer.EndObject();
//     std::string text = std::move(writer).Text();  // {"coins":250}
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class JsonTextWriter {
public:
    JsonTextWriter() = default;
    // Writes into `buffer`, whose contents are dropped but whose memory is kept: a caller that writes texts of about
    // the same size again and again can hand back the last one and save the reallocations.
    explicit JsonTextWriter(std::string buffer) : out_(std::move(buffer)) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The member name inside an object; the value written next is its value.
    void Key(std::string_view name) {
        Separate();
        if (NeedsNoEscape(name)) {
            // The usual case, a field name: copied whole rather than byte by byte through the escaping.
            char* at = Room(name.size() + 3);
            at[0] = '"';
            if (!name.empty()) std::memcpy(at + 1, name.data(), name.size());
            at[name.size() + 1] = '"';
            at[name.size() + 2] = ':';
            used_ += name.size() + 3;
        } else {
            AppendString(name);
            Put(':');
        }
        needComma_ = false;
    }

    void Null() { Literal("null"); }
    void Bool(bool value) { Literal(value ? std::string_view("true") : std::string_view("false")); }
    void Signed(int64_t value) { Integer(value); }
    void Unsigned(uint64_t value) { Integer(value); }
    // Shortest round-tripping form, as nlohmann writes it ("1.0", "0.1", "1e+300"); NaN and infinities as null.
    void Number(double value);
    // Quoted and escaped: quote, backslash and control characters escaped (\n, \t, ..., \u001f), everything else
    // as is, and each invalid UTF-8 sequence replaced by one U+FFFD.
    void String(std::string_view text) {
        Separate();
        AppendString(text);
        needComma_ = true;
    }

    std::string_view text() const { return std::string_view(out_.data(), used_); }
    std::string Text() && {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    // Plain printable ASCII but for the quote and the backslash: written inside quotes exactly as it is.
    static constexpr bool NeedsNoEscape(std::string_view text) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
        }
        return true;
    }
    // Space for `size` more bytes at the end of the text; written bytes are committed by adding to used_.
    char* Room(size_t size) {
        if (out_.size() - used_ < size) Grow(size);
        return out_.data() + used_;
    }
    void Grow(size_t size);
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view bytes) {
        if (bytes.empty()) return;  // a default string_view has no data pointer to copy from
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void Separate() {
        if (needComma_) Put(',');
    }
    void Open(char bracket) {
        Separate();
        Put(bracket);
        needComma_ = false;
    }
    void Close(char bracket) {
        Put(bracket);
        needComma_ = true;
    }
    void Literal(std::string_view literal) {
        Separate();
        Put(literal);
        needComma_ = true;
    }
    template <class I>
    void Integer(I value) {
        Separate();
        constexpr size_t kMaxDigits = 20;  // 18446744073709551615, or a sign and 19 digits
        char* at = Room(kMaxDigits);
        used_ = static_cast<size_t>(std::to_chars(at, at + kMaxDigits, value).ptr - out_.data());
        needComma_ = true;
    }
    void AppendString(std::string_view text);

    std::string out_;  // the text so far is its first used_ bytes; the rest is room, overwritten as the text grows
    size_t used_ = 0;
    bool needComma_ = false;  // a value was just finished, so the next key or value needs a comma before it
};

}  // namespace engine
