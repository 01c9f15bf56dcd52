#pragma once
// The game's sounds by name: every .ogg and .wav file in assets/sounds/ is a clip named after its file ("click" is
// click.ogg), with its length read from the header.
//
// A sound is never worth a screen: a file whose header cannot be read, and a name asked for that has no file at
// all, are each one line (to the report, and kept in problems()) and a silent clip of that name, so a scene that
// names it loads and plays, only without that sound.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/LineSink.h"

namespace engine {

class AudioOutput;

class AudioClipLibrary {
public:

    AudioClipLibrary() = default;
    // Scans `dir` now; `labelDir` is how messages name it ("assets/sounds"). Each problem line, now and later, also
    // goes to `report` (null: only to problems()).
    AudioClipLibrary(const std::filesystem::path& dir, std::string labelDir, LineSink report = nullptr);

    // Adds a clip made elsewhere (a generated tone, a stored length); false and a problem line when the name is
    // taken or empty.
    bool Add(AudioClip clip);

    // Null for a name that has no clip.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // How scenes and the driver ask: "" finds no clip; a name without a file finds a silent clip of that name (said
    // once, the first time it is asked for). Always true; the signature is the asset lookup's.
    bool Find(std::string_view name, std::shared_ptr<const AudioClip>* out, std::string* error) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& problems() const { return problems_; }

    // Lets an output decode every clip's file; one problem line per clip it cannot decode.
    void DecodeWith(AudioOutput& output);

private:
    void Say(std::string line) const;

    std::string labelDir_;
    LineSink report_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    // Silent stand-ins for names asked for without a file, made on first asking (the lookup is const for its callers).
    mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> missing_;
    mutable std::vector<std::string> problems_;
};

}  // namespace engine
