#pragma once
// The actions behind the settings screen's buttons and the popups that ask the player to share, rate or visit a
// page. Sharing, rating and the rewarded visit pay kOnceReward coins once per buttonKey, at the first return to the
// game after the action; a watched rewarded video pays kVideoReward every time. A page or a share sheet that cannot
// be opened is told to the player in a note, and then nothing is paid.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class SettingsButton : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SettingsButton";
    static constexpr int32_t kOnceReward = 200;
    static constexpr int32_t kVideoReward = 50;
    static constexpr std::string_view kShareSubject = "العبوا كلمور";
    static constexpr std::string_view kShareText = "لعبة مسلية ويوجد فيها تحدي  رائع";
    static constexpr std::string_view kShareTitle = "العب كلمور الآن";

    std::string buttonKey;        // the preference key that records this button's one-time reward as paid
    std::string androidStoreURL;  // the game's store page, from the build's settings
    bool rewardOnFocus = false;   // a reward waits for the next regained focus

    void OpenUrl(std::string url);
    void OpenUrlWithReward(std::string url);
    void ShareGame();
    void RateGame();
    void RestorePurchases();
    void WatchVideoGet200();

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnFocusChanged(bool focused) override;

private:
    // False (with a note on screen) when the address could not be opened.
    bool Open(const std::string& url);
};

}  // namespace game
