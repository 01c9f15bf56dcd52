#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>

namespace engine {

namespace {

// Reads `length` bytes at `offset` (fewer at the end); false when the bytes cannot be read at all.
using ReadAt = std::function<bool(uint64_t offset, size_t length, std::string& out)>;

uint32_t U16(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
uint64_t U64(const std::string& b, size_t at) { return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32; }

std::optional<AudioFileInfo> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

constexpr uint32_t kWavPcm = 1, kWavFloat = 3, kWavExtensible = 0xFFFE;
constexpr int kMaxWavChunks = 256;

std::optional<AudioFileInfo> ReadWav(uint64_t size, const ReadAt& read, std::string* error) {
    uint64_t at = 12;
    bool haveFormat = false, haveFact = false;
    uint32_t tag = 0, channels = 0, rate = 0, blockAlign = 0;
    uint64_t factFrames = 0;
    std::string b;
    for (int chunk = 0; chunk < kMaxWavChunks && at + 8 <= size; ++chunk) {
        if (!read(at, 8, b) || b.size() < 8) break;
        const std::string id = b.substr(0, 4);
        const uint64_t length = U32(b, 4);
        const uint64_t body = at + 8;
        if (id == "fmt ") {
            if (length < 16 || !read(body, 16, b) || b.size() < 16) return Fail(error, "WAV format chunk is too short");
            tag = U16(b, 0);
            channels = U16(b, 2);
            rate = U32(b, 4);
            blockAlign = U16(b, 12);
            haveFormat = true;
        } else if (id == "fact") {
            if (length >= 4 && read(body, 4, b) && b.size() >= 4) {
                factFrames = U32(b, 0);
                haveFact = true;
            }
        } else if (id == "data") {
            if (!haveFormat) return Fail(error, "WAV data comes before its format chunk");
            if (channels == 0 || rate == 0) return Fail(error, "WAV format gives no channels or no sample rate");
            // A streamed or cut-off file claims more data than it has: count what is there.
            const uint64_t bytes = std::min<uint64_t>(length, size - body);
            AudioFileInfo info;
            info.format = AudioFormat::Wav;
            info.channels = static_cast<int>(channels);
            info.sampleRate = static_cast<int>(rate);
            if (tag == kWavPcm || tag == kWavFloat || tag == kWavExtensible) {
                if (blockAlign == 0) return Fail(error, "WAV format gives a block size of 0");
                info.frames = bytes / blockAlign;
            } else if (haveFact) {
                info.frames = factFrames;
            } else {
                return Fail(error, "WAV encoding " + std::to_string(tag) + " is not supported");
            }
            info.duration = static_cast<double>(info.frames) / rate;
            return info;
        }
        at = body + length + (length & 1);  // chunks are padded to an even length
    }
    return Fail(error, "WAV file has no data chunk");
}

constexpr size_t kOggHeader = 27;
constexpr uint64_t kNoGranule = ~uint64_t{0};
constexpr size_t kMaxOggPage = kOggHeader + 255 + 255 * 255;

struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t headerLength = 0;  // with the segment table
    size_t bodyLength = 0;
};

// A page header at `at` in `b`, complete within `b` up to its segment table.
bool ParseOggPage(const std::string& b, size_t at, OggPage* page) {
    if (at + kOggHeader > b.size() || b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) return false;
    const size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (at + kOggHeader + segments > b.size()) return false;
    page->granule = U64(b, at + 6);
    page->serial = U32(b, at + 14);
    page->headerLength = kOggHeader + segments;
    page->bodyLength = 0;
    for (size_t i = 0; i < segments; ++i) page->bodyLength += static_cast<unsigned char>(b[at + kOggHeader + i]);
    return true;
}

std::optional<AudioFileInfo> ReadOgg(uint64_t size, const ReadAt& read, std::string* error) {
    std::string head;
    if (!read(0, kMaxOggPage, head)) return Fail(error, "cannot read the Ogg stream");
    OggPage first;
    if (!ParseOggPage(head, 0, &first)) return Fail(error, "Ogg stream does not start with a page");
    const size_t packet = first.headerLength;
    if (packet + first.bodyLength > head.size()) return Fail(error, "Ogg first page is cut off");
    const std::string_view body(head.data() + packet, first.bodyLength);

    AudioFileInfo info;
    uint64_t preSkip = 0;
    if (body.size() >= 16 && body.substr(0, 7) == std::string_view("\x01vorbis", 7)) {
        info.format = AudioFormat::OggVorbis;
        info.channels = static_cast<unsigned char>(body[11]);
        info.sampleRate = static_cast<int>(U32(head, packet + 12));
    } else if (body.size() >= 19 && body.substr(0, 8) == "OpusHead") {
        info.format = AudioFormat::OggOpus;
        info.channels = static_cast<unsigned char>(body[9]);
        preSkip = U16(head, packet + 10);
        info.sampleRate = 48000;  // Opus granule positions always count 48 kHz samples
    } else {
        return Fail(error, "Ogg stream is neither Vorbis nor Opus");
    }
    if (info.channels == 0 || info.sampleRate <= 0) return Fail(error, "Ogg header gives no channels or no sample rate");

    // The length is the granule position of the stream's last page: search the file's tail backwards for it.
    const uint64_t tailStart = size > kMaxOggPage * 2 ? size - kMaxOggPage * 2 : 0;
    std::string tail;
    if (!read(tailStart, static_cast<size_t>(size - tailStart), tail)) return Fail(error, "cannot read the Ogg stream's end");
    for (size_t at = tail.size() >= kOggHeader ? tail.size() - kOggHeader + 1 : 0; at-- > 0;) {
        OggPage page;
        if (!ParseOggPage(tail, at, &page) || page.serial != first.serial || page.granule == kNoGranule) continue;
        if (at + page.headerLength + page.bodyLength > tail.size()) continue;  // not a whole page: a false match
        info.frames = page.granule > preSkip ? page.granule - preSkip : 0;
        info.duration = static_cast<double>(info.frames) / info.sampleRate;
        return info;
    }
    return Fail(error, "Ogg stream has no page with a position");
}

std::optional<AudioFileInfo> Read(uint64_t size, const ReadAt& read, std::string* error) {
    std::string magic;
    if (size < 12 || !read(0, 12, magic) || magic.size() < 12) return Fail(error, "too short for a sound file");
    if (magic.compare(0, 4, "RIFF") == 0 && magic.compare(8, 4, "WAVE") == 0) return ReadWav(size, read, error);
    if (magic.compare(0, 4, "OggS") == 0) return ReadOgg(size, read, error);
    return Fail(error, "neither a WAV nor an Ogg file");
}

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfoFromBytes(std::string_view bytes, std::string* error) {
    const ReadAt read = [bytes](uint64_t offset, size_t length, std::string& out) {
        if (offset > bytes.size()) return false;
        out.assign(bytes.substr(static_cast<size_t>(offset), length));
        return true;
    };
    return Read(bytes.size(), read, error);
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) return Fail(error, "cannot read the file (" + ec.message() + ")");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    const ReadAt read = [&in, size](uint64_t offset, size_t length, std::string& out) {
        if (offset > size) return false;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(length, size - offset));
        out.assign(n, '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(out.data(), static_cast<std::streamsize>(n));
        out.resize(static_cast<size_t>(in.gcount()));
        return !in.bad();
    };
    return Read(size, read, error);
}

}  // namespace engine
