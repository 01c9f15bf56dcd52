#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/AudioFileInfo.h"
#include "engine/backend/AudioOutput.h"
#include "engine/json/JsonDescribe.h"

namespace engine {

AudioClipLibrary::AudioClipLibrary(const std::filesystem::path& dir, std::string labelDir)
    : labelDir_(std::move(labelDir)) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if ((extension == ".ogg" || extension == ".wav") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) problems_.push_back(labelDir_ + ": cannot list the folder (" + ec.message() + ")");
    std::sort(files.begin(), files.end());  // the same clips in the same order on every machine
    for (const std::filesystem::path& file : files) {
        const std::string label = labelDir_ + "/" + file.filename().string();
        std::string error;
        std::optional<AudioFileInfo> info = ReadAudioFileInfo(file, &error);
        if (!info) {
            problems_.push_back(label + ": " + error);
            continue;
        }
        AudioClip clip;
        clip.name = file.stem().string();
        clip.file = file;
        clip.format = info->format;
        clip.duration = info->duration;
        clip.sampleRate = info->sampleRate;
        clip.channels = info->channels;
        if (clips_.count(clip.name)) {
            problems_.push_back(label + ": a clip named \"" + clip.name + "\" exists already");
            continue;
        }
        Add(std::move(clip));
    }
}

bool AudioClipLibrary::Add(AudioClip clip) {
    if (clip.name.empty()) {
        problems_.push_back("a clip without a name");
        return false;
    }
    if (clips_.count(clip.name)) {
        problems_.push_back("a clip named \"" + clip.name + "\" exists already");
        return false;
    }
    std::string name = clip.name;
    clips_.emplace(std::move(name), std::make_shared<AudioClip>(std::move(clip)));
    return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Find(std::string_view name, std::shared_ptr<const AudioClip>* out, std::string* error) const {
    if (name.empty()) {
        out->reset();
        return true;
    }
    std::shared_ptr<const AudioClip> clip = Find(name);
    if (!clip) {
        if (error) *error = "no audio clip " + QuoteText(name);
        return false;
    }
    *out = std::move(clip);
    return true;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

void AudioClipLibrary::DecodeWith(AudioOutput& output) {
    for (auto& [name, clip] : clips_) {
        if (clip->file.empty() || clip->samples) continue;
        std::string error;
        clip->samples = output.Decode(*clip, &error);
        if (!clip->samples && !error.empty()) problems_.push_back(labelDir_ + "/" + clip->file.filename().string() + ": " + error);
    }
}

}  // namespace engine
