#pragma once
// The game's sounds by name: every .ogg and .wav file in assets/sounds/ is a clip named after its file ("click" is
// click.ogg), with its length read from the header. A file whose header cannot be read is left out with one line in
// problems(), so a scene that names it fails to load rather than playing silence.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioOutput;

class AudioClipLibrary {
public:
    AudioClipLibrary() = default;
    // Scans `dir` now; `labelDir` is how messages name it ("assets/sounds").
    AudioClipLibrary(const std::filesystem::path& dir, std::string labelDir);

    // Adds a clip made elsewhere (a generated tone, a stored length); false and a problem line when the name is
    // taken or empty.
    bool Add(AudioClip clip);

    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // "" finds no clip (and succeeds); an unknown name fails with a message.
    bool Find(std::string_view name, std::shared_ptr<const AudioClip>* out, std::string* error) const;
    std::vector<std::string> Names() const;
    const std::vector<std::string>& problems() const { return problems_; }

    // Lets an output decode every clip's file; one problem line per clip it cannot decode.
    void DecodeWith(AudioOutput& output);

private:
    std::string labelDir_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::vector<std::string> problems_;
};

}  // namespace engine
