#pragma once
// A resource store for tests, answering from memory: the sprites it was given (or, with `everySprite`, any name asked
// for, as if the whole picture set were packaged), no fonts and no clips. It counts the questions asked, and keeps
// pictures added at run time.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/backend/ResourceStore.h"

namespace test {

class MemoryResources final : public engine::ResourceStore {
public:
    explicit MemoryResources(std::set<std::string, std::less<>> sprites = {}, bool everySprite = false)
        : names_(std::move(sprites)), everySprite_(everySprite) {}
    static MemoryResources EverySprite() { return MemoryResources({}, true); }

    const engine::SpriteInfo* FindSprite(std::string_view name) const override {
        ++asked;
        if (!everySprite_ && !names_.count(name)) return nullptr;
        auto [at, added] = made_.try_emplace(std::string(name));
        if (added) at->second = engine::SpriteInfo{std::string(name), {}, engine::SpriteInfo::Format::Svg, 36, 36, {}};
        return &at->second;
    }
    const engine::FontInfo* FindFont(std::string_view) const override { return nullptr; }
    const engine::AudioClipLibrary& clips() const override { return clips_; }
    const engine::SpriteInfo* AddPicture(engine::SpriteInfo picture) override {
        if (picture.name.empty() || made_.count(picture.name)) return nullptr;
        names_.insert(picture.name);
        return &made_.emplace(picture.name, std::move(picture)).first->second;
    }

    mutable int asked = 0;

private:
    std::set<std::string, std::less<>> names_;
    bool everySprite_;
    mutable std::map<std::string, engine::SpriteInfo, std::less<>> made_;
    engine::AudioClipLibrary clips_;
};

}  // namespace test
