// The managers other parts of the game reach through their statics: analytics reports, the popup and offer flags,
// the special offer's gift button, the adverts before any network exists, and the shared audio sources.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/GameServices.h"
#include "game/online/GA_EventsManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/Database.h"
#include "game/ui/PopupManager.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Services are not installed by SetUp; a test calls Install itself, so that others can check what
// happens without them. There is no TearDown because the members' order does the work: engine_ is
// destroyed first, then the store, then the folder.
class FlowManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
        ASSERT_NE(store_, nullptr) << error;
        engine_.log().StartCapture();
    }

    GameServices& Install() { return GameServices::Install(engine_, *store_); }
    template <class T>
    T& Add(std::string name) {
        return engine_.CreateObject(std::move(name)).AddComponent<T>();
    }
    void Frame() { engine_.RunFrame(1.0 / 60); }
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        // The captured lines are taken, not just read, so a second call sees only what was logged
        // in between. Lines of other levels are dropped along with them.
        for (const auto& line : engine_.log().TakeCaptured())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-flow-");
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine engine_;
};

TEST_F(FlowManagersTest, AnalyticsIsInitialisedAtStartAndTheReportsCarryTheirExactTexts) {
    services::ScriptedAnalytics& analytics = *Install().analyticsDouble();
    Add<GA_EventsManager>("Analytics");
    EXPECT_TRUE(analytics.calls().empty());  // not before the component starts
    Frame();
    GA_EventsManager::OnWinLevel(engine_, 12);
    GA_EventsManager::OnLoseLevel(engine_, 12);
    // Level 0 is reported like any other, and the same report made twice must arrive twice:
    // nothing is merged or filtered.
    GA_EventsManager::ReportLevel(engine_, 0);
    GA_EventsManager::ReportLevel(engine_, 0);
    // The whole list is compared in order, so an extra call or a second "initialize" would fail
    // too.
    EXPECT_THAT(analytics.TakeCalls(),
                ::testing::ElementsAre(json{{"call", "initialize"}},
                                       json{{"call", "progression"}, {"status", "complete"}, {"name", "Level Win: 12"}},
                                       json{{"call", "progression"}, {"status", "fail"}, {"name", "Level Lost: 12"}},
                                       json{{"call", "custom"}, {"id", "Level Reported: 0"}},
                                       json{{"call", "custom"}, {"id", "Level Reported: 0"}}));
}

TEST_F(FlowManagersTest, WithoutServicesTheReportsGoNowhereAndTheStartSaysSo) {
    Add<GA_EventsManager>("Analytics");
    Frame();
    GA_EventsManager::OnWinLevel(engine_, 1);  // nothing to report to; must not fail
    // Exactly one line: the start complains once, and the report made afterwards adds no error of
    // its own.
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(HasSubstr("no analytics are sent")));
}

TEST_F(FlowManagersTest, PopupManagerIsPublishedWhenItStartsNotWhenItIsCreated) {
    Install();
    PopupManager& popups = Add<PopupManager>("Popups");
    // Code that runs between creation and the first frame must expect null here, unlike the
    // special offer and the shared audio sources, which are there at once.
    EXPECT_EQ(PopupManager::Instance(engine_), nullptr);
    Frame();
    EXPECT_EQ(PopupManager::Instance(engine_), &popups);
}

TEST_F(FlowManagersTest, TheGiftButtonsHolderShowsAndOpeningThePanelIsAClickOnTheGiftButton) {
    Install();
    engine::SceneObject& holder = engine_.CreateObject("GiftHolder");
    engine::Button& gift = engine_.CreateObject("Gift", &holder).AddComponent<engine::Button>();
    // Hiding the holder is enough to disable the gift button, which is its child and is never
    // hidden itself.
    holder.SetActive(false);
    SpecialOfferManager& offer = Add<SpecialOfferManager>("Offer");
    EXPECT_EQ(SpecialOfferManager::Instance(engine_), &offer);
    offer.panel = holder.handle();
    offer.giftButton = gift.handleAs<engine::Button>();
    int clicks = 0;
    // The test wires the click to Show, so IsShowing turns true by way of OpenPanel, the gift
    // button's click and this listener.
    const engine::Subscription countsClicks = gift.clicked.Add([&] {
        ++clicks;
        offer.Show();
    });

    offer.OpenPanel();  // the button is hidden, so a click does nothing
    EXPECT_EQ(clicks, 0);
    // Activates the object set as panel, which is the holder, and so brings the button inside it
    // back into use.
    offer.ShowGiftButton();
    EXPECT_TRUE(holder.activeSelf());
    offer.OpenPanel();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SpecialOfferManager::Static(engine_).IsShowing);
    offer.Hide();
    EXPECT_FALSE(SpecialOfferManager::Static(engine_).IsShowing);
}

TEST_F(FlowManagersTest, AnOfferWithoutItsSceneObjectsSaysWhatIsMissing) {
    Install();
    SpecialOfferManager& offer = Add<SpecialOfferManager>("Offer");
    // The two calls depend on different fields: showing needs panel, opening needs giftButton.
    // Each logs its own error and returns, so the order of the lines follows the order of the
    // calls.
    offer.ShowGiftButton();
    offer.OpenPanel();
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(HasSubstr("no panel is set"), HasSubstr("no giftButton is set")));
}

TEST_F(FlowManagersTest, WithNoVideoReadyShowVideoShowsNothingAndCallsNothing) {
    Install();
    // Called before any manager exists. The callback fails the test if it is ever run, even with
    // false.
    AdvertisementManager::ShowVideo(engine_, [](bool) { FAIL() << "no manager: nothing may be called"; });
    Add<AdvertisementManager>("Ads");
    Frame();
    EXPECT_FALSE(AdvertisementManager::IsVideoReady());
    int calls = 0;
    AdvertisementManager::ShowVideo(engine_, [&](bool) { ++calls; });
    // A null callback must be accepted as well.
    AdvertisementManager::ShowVideo(engine_, nullptr);
    // One more frame, so that a callback put off until later would also be counted.
    Frame();
    EXPECT_EQ(calls, 0);
}

TEST_F(FlowManagersTest, TheSharedAudioSourcesArePublishedWhenTheHolderIsCreated) {
    Install();
    engine::SceneObject& holder = engine_.CreateObject("Database");
    Database& database = holder.AddComponent<Database>();
    // Checked with no frame in between: the sources must be reachable as soon as the component is
    // added.
    EXPECT_EQ(Database::Instance(engine_), &database);
    engine_.Destroy(holder);
    Frame();
    // The static is cleared when its holder goes, so later callers get null and not a pointer to a
    // destroyed component.
    EXPECT_EQ(Database::Instance(engine_), nullptr);
}

}  // namespace
}  // namespace game
