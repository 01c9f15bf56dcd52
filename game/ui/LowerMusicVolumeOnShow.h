#pragma once
// Fades a music source out while a panel is shown: each time the panel becomes active the source's volume falls from
// 1 to 0 over a quarter second, and each time it is hidden it rises from 0 to 1 again. Both fades set absolute values
// and run on the tools' routine host, so a panel hidden mid-fade still brings the music back.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Registry;
}

namespace game {

class LowerMusicVolumeOnShow : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LowerMusicVolumeOnShow";
    static constexpr float kFadeSeconds = 0.25f;

    engine::Handle<engine::AudioSource> musicSource;  // set by the layout

    static void Register(engine::Registry& registry);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Fade(bool out);
};

}  // namespace game
