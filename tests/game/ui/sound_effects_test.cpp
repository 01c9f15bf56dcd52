// The sounds scene objects play by themselves: an animation's sound rising in pitch with each play, and the music
// lowered while a panel is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/LowerMusicVolumeOnShow.h"
#include "game/ui/PlaySoundAnimationEvent.h"
#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

class SoundEffectsTest : public UiScene {
protected:
    std::shared_ptr<const engine::AudioClip> Clip() {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "clink";
        clip->duration = 0.2;
        return clip;
    }

    // An object with an audio source and the animation sound, as the layout places it (inactive at first).
    PlaySoundAnimationEvent& Sounding(const char* name) {
        engine::SceneObject& object = engine_->CreateObject(name);
        object.SetActive(false);
        object.AddComponent<engine::AudioSource>();
        auto& sound = object.AddComponent<PlaySoundAnimationEvent>();
        sound.clip = Clip();
        return sound;
    }

    // The pitch of each of `n` plays.
    static std::vector<float> Pitches(PlaySoundAnimationEvent& sound, int n) {
        std::vector<float> pitches;
        for (int i = 0; i < n; ++i) {
            sound.Play();
            pitches.push_back(sound.source().Get()->pitch());
        }
        return pitches;
    }
};

TEST_F(SoundEffectsTest, EachPlayRisesByAFiftiethOfAnOctaveStepAndAnActivationStartsTheSeriesAgain) {
    PlaySoundAnimationEvent& sound = Sounding("Coins");
    sound.object().SetActive(true);
    Frames(1);
    const engine::AudioSource& source = *sound.source().Get();
    const std::vector<float> pitches = Pitches(sound, 12);
    for (size_t i = 0; i < pitches.size(); ++i)
        EXPECT_NEAR(pitches[i], 0.95f + 0.05f * static_cast<float>(i), 1e-5) << "play " << i + 1;
    EXPECT_NEAR(pitches[9], 1.4f, 1e-5);  // the tenth, at maxRepeatCount
    EXPECT_EQ(source.plays(), 12);
    EXPECT_EQ(source.clip, nullptr);  // one-shots: the source's own clip is left alone

    sound.object().SetActive(false);
    sound.object().SetActive(true);
    EXPECT_NEAR(Pitches(sound, 1)[0], 0.95f, 1e-5);
}

TEST_F(SoundEffectsTest, WithoutTheResetTheSeriesStartsLowerAndNeverRestarts) {
    PlaySoundAnimationEvent& sound = Sounding("Steps");
    sound.resetPitchOnEnable = false;
    sound.object().SetActive(true);
    EXPECT_NEAR(Pitches(sound, 2)[0], 0.9f, 1e-5);  // played in the frame it appears, before its start
    sound.object().SetActive(false);
    sound.object().SetActive(true);
    EXPECT_NEAR(Pitches(sound, 1)[0], 1.0f, 1e-5);
}

TEST_F(SoundEffectsTest, WithoutAClipNothingPlaysAndTheSeriesStays) {
    PlaySoundAnimationEvent& sound = Sounding("Silent");
    sound.clip = nullptr;
    sound.object().SetActive(true);
    Frames(1);
    sound.Play();
    EXPECT_EQ(sound.source().Get()->plays(), 0);
    EXPECT_EQ(sound.repeatCount(), 1);
    for (const std::string& line : Errors()) EXPECT_FALSE(line.starts_with("PlaySoundAnimationEvent")) << line;
}

class MusicUnderAPanelTest : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        music = &Add<engine::AudioSource>("Music");
        panel = &engine_->CreateObject("Panel");
        panel->SetActive(false);
        panel->AddComponent<LowerMusicVolumeOnShow>().musicSource = music->handleAs<engine::AudioSource>();
    }
    float Volume() const { return music->volume(); }

    engine::AudioSource* music = nullptr;
    engine::SceneObject* panel = nullptr;
};

TEST_F(MusicUnderAPanelTest, ShowingThePanelSilencesTheMusicWithinAQuarterSecondAndHidingItBringsItBack) {
    music->SetVolume(0.5f);
    panel->SetActive(true);
    EXPECT_EQ(Volume(), 1);  // the fade sets absolute values, from the top
    Frames(12);              // 0.12 s
    EXPECT_GT(Volume(), 0.3f);
    EXPECT_LT(Volume(), 0.7f);
    Frames(14);
    EXPECT_EQ(Volume(), 0);

    panel->SetActive(false);
    EXPECT_EQ(Volume(), 0);
    Frames(26);
    EXPECT_EQ(Volume(), 1);
}

TEST_F(MusicUnderAPanelTest, APanelShownAndHiddenQuicklyEndsWithTheMusicBack) {
    panel->SetActive(true);
    Frames(5);
    panel->SetActive(false);
    Frames(30);
    EXPECT_EQ(Volume(), 1);
}

TEST_F(MusicUnderAPanelTest, TheFadeGoesOnWhenThePanelIsGoneAndStopsWithTheMusicSource) {
    panel->SetActive(true);
    Frames(5);
    engine_->Destroy(*panel);
    Frames(30);
    EXPECT_EQ(Volume(), 0);  // a panel destroyed with its scene starts no fade back
    panel = &engine_->CreateObject("Again");
    panel->AddComponent<LowerMusicVolumeOnShow>().musicSource = music->handleAs<engine::AudioSource>();
    engine_->Destroy(music->object());
    Frames(30);  // nothing to fade any more, and nothing breaks
}

}  // namespace
}  // namespace game::test
