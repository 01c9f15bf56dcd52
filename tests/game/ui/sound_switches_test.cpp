/*
 * Follows the music and effects switches from the player's record to the mixer, and checks the
 * click sound a button can carry. A toggle flips the record and the off indicators at once, while
 * the mixer parameter moves between 0 for on and -80 for off. Shortly after launch that move is
 * immediate; later it is a fade that starts with the next frame, so tests let time run before
 * toggling. Volume reads the parameter and Follow samples it frame by frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/ui/ButtonPlaySoundOnClick.h"
#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

using ::testing::IsEmpty;

class SoundSwitchesTest : public UiScene {
protected:
    // The lookup is dereferenced unchecked, so the name has to be a parameter the mixer knows.
    float Volume(const char* parameter) const { return *mixer->GetFloat(parameter); }

    // The parameter's value after each frame, for `seconds`.
    std::vector<float> Follow(const char* parameter, double seconds) {
        std::vector<float> values;
        const double end = Now() + seconds;
        // The small slack absorbs rounding in the summed frame times, which could otherwise let
        // one extra frame in.
        while (Now() < end - 1e-9) {
            Frames(1);
            values.push_back(Volume(parameter));
        }
        return values;
    }
};

TEST_F(SoundSwitchesTest, ANewPlayerStartsWithBothOnAndNoIndicator) {
    EXPECT_EQ(Volume("Music Volume"), 0);
    EXPECT_EQ(Volume("SFX Volume"), 0);
    for (engine::SceneObject* o : soundOffs) EXPECT_FALSE(o->activeSelf());
    for (engine::SceneObject* o : musicOffs) EXPECT_FALSE(o->activeSelf());
}

TEST_F(SoundSwitchesTest, EarlyOnASwitchIsAppliedAtOnce) {
    Record().music = false;
    // SetMusic applies what the record says, unlike ToggleMusic, which flips the record itself. No
    // frame runs before the check, so the value must be set within the call.
    ui->SetMusic();
    EXPECT_EQ(Volume("Music Volume"), -80);
    EXPECT_EQ(Volume("SFX Volume"), 0);
}

TEST_F(SoundSwitchesTest, TurningMusicOffLaterFadesItOutOverFourTenths) {
    // Moves past the early period in which a switch is applied without a fade.
    RunFor(10);
    ui->ToggleMusic();
    EXPECT_FALSE(Record().music);
    for (engine::SceneObject* o : musicOffs) EXPECT_TRUE(o->activeSelf());  // at once
    for (engine::SceneObject* o : soundOffs) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(Volume("Music Volume"), 0);  // the fade starts with the next frame

    const std::vector<float> fade = Follow("Music Volume", 0.5);
    ASSERT_GE(fade.size(), 40u);
    EXPECT_LT(fade.front(), 0);
    EXPECT_GT(fade.front(), -80);
    // Equal neighbours are allowed because the value rests at -80 once the fade is over.
    for (size_t i = 1; i < fade.size(); ++i) EXPECT_LE(fade[i], fade[i - 1]);
    // Entry i is taken after i + 1 frames of 0.01 s, so this one is at 0.38 s and entry 40 at 0.41
    // s, either side of the fade's end.
    EXPECT_GT(fade[37], -80);  // still fading well into the 0.4 s
    EXPECT_EQ(fade[40], -80);
    EXPECT_EQ(fade.back(), -80);
    EXPECT_EQ(Volume("SFX Volume"), 0);

    ui->ToggleMusic();
    Follow("Music Volume", 0.5);
    EXPECT_EQ(Volume("Music Volume"), 0);
    EXPECT_TRUE(Record().music);
}

TEST_F(SoundSwitchesTest, FlippingEffectsTwiceQuicklyEndsOnTheLatestSwitch) {
    RunFor(5);
    ui->ToggleSFX();
    // Only 0.1 s passes, so the second toggle arrives while the first fade is still running. That
    // fade must not carry on and leave the effects at -80.
    Frames(10);
    ui->ToggleSFX();
    Follow("SFX Volume", 0.6);
    EXPECT_EQ(Volume("SFX Volume"), 0);
    EXPECT_TRUE(Record().sound);
    for (engine::SceneObject* o : soundOffs) EXPECT_FALSE(o->activeSelf());
}

// Holds back building the scene, so a test can let time pass first and see what a late start does
// to the volumes.
class LateSceneTest : public SoundSwitchesTest {
protected:
    void SetUp() override { SetUpScene({.screen = {}, .buildAtOnce = false}); }
};

TEST_F(LateSceneTest, AGameSceneStartingAfterThreeSecondsFadesMusicIn) {
    RunFor(3.5);
    Build();
    const std::vector<float> fade = Follow("Music Volume", 0.5);
    // Setting the volume directly would give 0 in the very first sample.
    EXPECT_LT(fade.front(), -70);  // from the far end, not set at once
    EXPECT_EQ(fade.back(), 0);
    for (size_t i = 1; i < fade.size(); ++i) EXPECT_GE(fade[i], fade[i - 1]);
}

TEST_F(SoundSwitchesTest, AClickSoundPlaysOnTheSharedSourceOnlyWhenItHasAClip) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "click";
    clip->duration = 0.1;
    engine::SceneObject& withSound = engine_->CreateObject("Key");
    withSound.AddComponent<engine::Button>();
    withSound.AddComponent<ButtonPlaySoundOnClick>().sound = clip;
    engine::SceneObject& silent = engine_->CreateObject("Slot");
    silent.AddComponent<engine::Button>();
    silent.AddComponent<ButtonPlaySoundOnClick>();
    // The source is shared by the scene's buttons, so plays are counted relative to this value.
    const auto before = clickSource->plays();

    // The silent button goes first: the count has to stay put before the other one raises it.
    dispatcher_->Tap(silent.handle());
    Frames(1);
    EXPECT_EQ(clickSource->plays(), before);

    dispatcher_->Tap(withSound.handle());
    Frames(1);
    EXPECT_EQ(clickSource->plays(), before + 1);
    EXPECT_TRUE(clickSource->isPlaying());
    EXPECT_EQ(clickSource->clip, nullptr);  // one-shot: the source's own clip is left alone

    // A direct call needs no tap and no frame; the count goes up within the call.
    withSound.GetComponent<ButtonPlaySoundOnClick>()->PlaySound();  // from code, as a power-up presses a key
    EXPECT_EQ(clickSource->plays(), before + 2);
    EXPECT_THAT(UiErrors(), IsEmpty());
}

}  // namespace
}  // namespace game::test
