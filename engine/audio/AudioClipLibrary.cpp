/*
 * Builds a table of sound clips from a folder's file headers and answers lookups by name. The
 * constructor lists and sorts the files, reads each header and passes the clip to Add, which code
 * can also call directly. DecodeWith later fills in samples on the same clip objects, so clips
 * already handed out gain them too. Problems from all these steps go through Say, and the lookup
 * with an output parameter supplies silent clips for unknown names.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/AudioFileInfo.h"
#include "engine/backend/AudioOutput.h"
#include "engine/json/JsonDescribe.h"

namespace engine {

AudioClipLibrary::AudioClipLibrary(const std::filesystem::path& dir, std::string labelDir, LineSink report)
    : labelDir_(std::move(labelDir)), report_(std::move(report)) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A build without sounds has no folder: nothing to list, and each clip a scene names says so when asked for.
    if (!std::filesystem::exists(dir, ec) && !ec) return;
    // A listing error ends the loop without throwing; the files gathered so far are still loaded
    // after the error is reported.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        // The extension match is exact, so "click.OGG" is passed over without a message.
        if ((extension == ".ogg" || extension == ".wav") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) Say(labelDir_ + ": cannot list the folder (" + ec.message() + ")");
    std::sort(files.begin(), files.end());  // the same clips in the same order on every machine
    for (const std::filesystem::path& file : files) {
        const std::string label = labelDir_ + "/" + file.filename().string();
        AudioClip clip;
        clip.name = file.stem().string();
        // The sorted order decides who keeps a shared name: click.ogg comes before click.wav, so
        // the .wav is reported and skipped. Testing here, ahead of Add, lets the message name the
        // file and saves reading its header.
        if (clips_.count(clip.name)) {
            Say(label + ": a clip named \"" + clip.name + "\" exists already");
            continue;
        }
        std::string error;
        if (std::optional<AudioFileInfo> info = ReadAudioFileInfo(file, &error)) {
            clip.file = file;
            clip.format = info->format;
            clip.duration = info->duration;
            clip.sampleRate = info->sampleRate;
            clip.channels = info->channels;
        } else {
            // No file and no length: it plays as silence and ends at once.
            Say(label + ": " + error + "; the clip \"" + clip.name + "\" stays silent");
        }
        // A clip with an unreadable header is added as well, so its name is taken and later
        // lookups find it without a second report.
        Add(std::move(clip));
    }
}

bool AudioClipLibrary::Add(AudioClip clip) {
    if (clip.name.empty()) {
        Say("a clip without a name");
        return false;
    }
    if (clips_.count(clip.name)) {
        Say("a clip named \"" + clip.name + "\" exists already");
        return false;
    }
    // The key is copied first because the clip, name included, is moved from in the next
    // statement, and argument evaluation order is unspecified.
    std::string name = clip.name;
    clips_.emplace(std::move(name), std::make_shared<AudioClip>(std::move(clip)));
    return true;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Find(std::string_view name, std::shared_ptr<const AudioClip>* out, std::string*) const {
    if (name.empty()) {
        out->reset();
        return true;
    }
    if (std::shared_ptr<const AudioClip> clip = Find(name)) {
        *out = std::move(clip);
        return true;
    }
    auto missing = missing_.find(name);
    if (missing == missing_.end()) {
        const std::string shown(name);
        const std::string quoted = QuoteText(name);
        // The file names only for a name that needs no quoting: a name from a scene file must not split the line.
        const std::string files = quoted == "\"" + shown + "\"" ? " (" + shown + ".ogg or " + shown + ".wav)" : "";
        Say(labelDir_ + ": no sound file for the clip " + quoted + files + "; it stays silent");
        AudioClip silent;
        silent.name = shown;
        missing = missing_.emplace(shown, std::make_shared<const AudioClip>(std::move(silent))).first;
    }
    *out = missing->second;
    return true;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

void AudioClipLibrary::DecodeWith(AudioOutput& output) {
    for (auto& [name, clip] : clips_) {
        // Skips clips with no file, including those whose header could not be read, and clips
        // already decoded. Calling this again therefore retries only the ones still without
        // samples.
        if (clip->file.empty() || clip->samples) continue;
        std::string error;
        clip->samples = output.Decode(*clip, &error);
        // An output may return no samples and no message; that is accepted without a problem line.
        if (!clip->samples && !error.empty()) Say(labelDir_ + "/" + clip->file.filename().string() + ": " + error);
    }
}

void AudioClipLibrary::Say(std::string line) const {
    // The report gets the line first, because the next statement moves it away.
    if (report_) report_(line);
    problems_.push_back(std::move(line));
}

}  // namespace engine
