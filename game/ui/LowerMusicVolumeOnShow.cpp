#include "game/ui/LowerMusicVolumeOnShow.h"

#include "engine/reflect/Registry.h"
#include "tools/routines/IEnumeratorTools.h"

namespace game {

void LowerMusicVolumeOnShow::OnActivated() { Fade(true); }

void LowerMusicVolumeOnShow::OnDeactivated() {
    // A panel going away with its scene has no music left to bring back.
    if (!IsDestroyed()) Fade(false);
}

void LowerMusicVolumeOnShow::Fade(bool out) {
    CorvelTools::IEnumeratorTools::Timer(engine(), kFadeSeconds, [source = musicSource, out](float p) {
        if (engine::AudioSource* music = source.Get()) music->SetVolume(out ? 1 - p : p);
    });
}

void LowerMusicVolumeOnShow::Register(engine::Registry& registry) {
    registry.Add<LowerMusicVolumeOnShow>().Field("musicSource", &LowerMusicVolumeOnShow::musicSource);
}

}  // namespace game
