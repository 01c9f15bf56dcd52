#pragma once
// A small game scene for the screen, HUD and sound tests, built in code: the managers UIManager talks to, three
// screens with the authored screen animator ("Menu" first, "Gameplay", "Settings"), the HUD texts and indicators,
// the win and lose panels, the coin gain panel with its authored show animation (its "Shown" event bound to
// StartAnimation through the registry, as a scene file binds it), a mixer with the two exposed volumes, the shared
// click source, and the engine's host on a headless backend (its pointer dispatcher and input state; drawing goes to
// drawPoint_, where a test can look at what each frame shows). The clock advances only through Frames()/RunFor().
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/reflect/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/Text.h"
#include "game/GameServices.h"
#include "game/online/GA_EventsManager.h"
#include "game/puzzle/LevelController.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/Database.h"
#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"
#include "game/ui/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTypes.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game::test {


// Runs a test's code at the draw point of each frame, where the player sees the frame.
class DrawPoint final : public engine::Renderer {
public:
    std::function<void()> onDraw;
    void Draw(const engine::DrawList&, engine::Vec2) override {
        if (onDraw) onDraw();
    }
};

struct UiSceneOptions {
    ScreenSize screen;         // portrait 1080x1920: not wide
    bool buildAtOnce = true;   // false: the test advances the clock first and calls Build() itself
};

class UiScene : public ::testing::Test {
protected:
    void SetUp() override { SetUpScene({}); }

    void SetUpScene(UiSceneOptions options) {
        std::string error;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error, [](std::string) {});
        ASSERT_NE(store_, nullptr) << error;

        RegisterUiTypes(registry_);

        engine_ = std::make_unique<engine::Engine>();
        engine_->log().StartCapture();
        registry_.InstallOperationCaller(*engine_);  // delayed calls by name reach the registered operations
        engine::Backend parts = backend_.parts();
        parts.renderer = &drawPoint_;
        host_ = std::make_unique<engine::Host>(*engine_, parts,
                                               engine::Vec2{static_cast<float>(options.screen.width),
                                                            static_cast<float>(options.screen.height)});
        dispatcher_ = &host_->pointer();
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        setup.host = host_.get();
        services_ = &GameServices::Install(*engine_, setup);
        if (options.buildAtOnce) Build();
    }

    void TearDown() override {
        host_->Detach();
        engine_.reset();
        host_.reset();
        store_.reset();
    }

    // The scene, made in one batch so every field is set before the creation notifications, as the loader does.
    void Build() {
        engine::Engine& e = *engine_;
        e.BeginBatch();
        saves = &Add<SaveDataManager>("SaveDataManager");
        catalogue = &Add<LevelDataManager>("LevelDataManager");
        for (int i = 0; i < 8; ++i)
            catalogue->levels.push_back({"cat", "قطة", i + 1, "أَحسنتَ! 5 قطط", "انتهى الوقت"});
        levels = &Add<LevelController>("LevelController");
        game = &Add<GameManager>("GameManager");
        Add<GA_EventsManager>("GA_EventsManager");
        Add<AdvertisementManager>("AdvertisementManager");
        offers = &Add<SpecialOfferManager>("SpecialOfferManager");
        giftHolder = &e.CreateObject("GiftHolder");
        giftHolder->SetActive(false);
        offers->panel = giftHolder->handle();

        mixer = &Add<engine::AudioMixer>("AudioMixer");
        mixer->SetGroups({{"Master", "", "", 0},
                          {"Music", "Master", "Music Volume", 0},
                          {"SFX", "Master", "SFX Volume", 0}});
        Database& database = Add<Database>("Database");
        clickSource = &e.CreateObject("ClickSource").AddComponent<engine::AudioSource>();
        database.buttonPressSource = clickSource->handleAs<engine::AudioSource>();

        menu = &Screen("Menu", true);
        gameplay = &Screen("Gameplay", false);
        settings = &Screen("Settings", false);

        coinsText = &TextOn("CoinsText");
        levelText = &TextOn("LevelText");
        gainedText = &TextOn("GainedMoneyText");
        amountText = &TextOn("CoinPanelAmount");
        winPanel = &e.CreateObject("WinPanel");
        winPanel->SetActive(false);
        winMessage = &TextOn("WinMessage");
        losePanel = &e.CreateObject("LosePanel");
        losePanel->SetActive(false);
        loseMessage = &TextOn("LoseMessage");
        for (int i = 0; i < 2; ++i) {
            soundOffs.push_back(&e.CreateObject("SoundOff" + std::to_string(i)));
            musicOffs.push_back(&e.CreateObject("MusicOff" + std::to_string(i)));
        }

        coinPanelObject = &e.CreateObject("CoinPanel");
        coinPanelObject->SetActive(false);
        coinPanel = &coinPanelObject->AddComponent<GainedMoneyCoinTextAnimationPanel>();
        coinPanel->coinsHolderText = coinsText->handleAs<engine::Text>();
        coinPanel->coinsAmountText = amountText->handleAs<engine::Text>();
        coinAnimator = &coinPanelObject->AddComponent<engine::Animator>();
        coinAnimator->SetController(Controller("coin_panel"));
        BindShownToStartAnimation();

        ui = &Add<UIManager>("UIManager");
        ui->coinsText = coinsText->handleAs<engine::Text>();
        ui->levelText = levelText->handleAs<engine::Text>();
        for (engine::SceneObject* o : soundOffs) ui->soundOffs.push_back(o->handle());
        for (engine::SceneObject* o : musicOffs) ui->musicOffs.push_back(o->handle());
        ui->gainedMoneyPanel = coinPanel->handleAs<GainedMoneyCoinTextAnimationPanel>();
        ui->gainedMoneyText = gainedText->handleAs<engine::Text>();
        ui->winPanel = winPanel->handle();
        ui->winMessageText = winMessage->handleAs<engine::Text>();
        ui->losePanel = losePanel->handle();
        ui->loseMessageText = loseMessage->handleAs<engine::Text>();
        ui->audioMixer = mixer->handleAs<engine::AudioMixer>();
        ui->currentScreen = menu->handleAs<engine::Animator>();
        e.EndBatch();
        Frames(1);  // the starts
    }

    template <class T>
    T& Add(const std::string& name) {
        return engine_->CreateObject(name).AddComponent<T>();
    }
    engine::Text& TextOn(const std::string& name) { return Add<engine::Text>(name); }

    std::shared_ptr<const engine::AnimatorController> Controller(std::string_view name) {
        std::string error;
        auto controller = library_.Find(name, &error);
        EXPECT_TRUE(controller) << error;
        return controller;
    }

    engine::Animator& Screen(const std::string& name, bool active) {
        engine::SceneObject& object = engine_->CreateObject(name);
        object.SetActive(active);
        engine::Animator& animator = object.AddComponent<engine::Animator>();
        animator.SetController(Controller("screen"));
        return animator;
    }

    void BindShownToStartAnimation() {
        const engine::ComponentTypeInfo* type = registry_.Find(GainedMoneyCoinTextAnimationPanel::kTypeName);
        ASSERT_NE(type, nullptr);
        const engine::OperationInfo* start = type->FindOperation("StartAnimation");
        ASSERT_NE(start, nullptr);
        engine::ConvertError convert;
        engine::BoundCall call;
        call.target = coinPanel->handle();
        call.label = "GainedMoneyCoinTextAnimationPanel.StartAnimation";
        call.event = "Shown";
        call.call = start->prepare(nlohmann::json::array(), engine::ConvertContext{}, convert);
        ASSERT_TRUE(call.call) << convert.message;
        coinAnimator->AddEventBinding(std::move(call));
    }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
    }
    // Frames of `dt` until `seconds` have passed.
    void RunFor(double seconds, double dt = kFrame) {
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) engine_->RunFrame(dt);
    }
    double Now() const { return engine_->clock().time; }

    SaveData& Record() { return saves->SaveData(); }
    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const auto& line : engine_->log().captured())
            if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
        return lines;
    }

    // The error lines UIManager and the coin panel wrote (the rest of this small scene is not fully laid out).
    std::vector<std::string> UiErrors() {
        std::vector<std::string> lines;
        for (const std::string& line : Errors())
            if (line.starts_with("UIManager") || line.starts_with("GainedMoney")) lines.push_back(line);
        return lines;
    }

    static constexpr double kFrame = 0.01;

    // Declared in the order they must be made; destroyed the other way round (the registry outlives the engine).
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-ui-");
    engine::Registry registry_;
    engine::AnimatorControllerLibrary library_{::test::ShippedAssets() / "animators", "assets/animators", nullptr};
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;  // the platform services the game is given
    engine::HeadlessBackend backend_;
    DrawPoint drawPoint_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Host> host_;
    engine::PointerDispatcher* dispatcher_ = nullptr;
    GameServices* services_ = nullptr;

    SaveDataManager* saves = nullptr;
    LevelDataManager* catalogue = nullptr;
    LevelController* levels = nullptr;
    GameManager* game = nullptr;
    SpecialOfferManager* offers = nullptr;
    engine::SceneObject* giftHolder = nullptr;
    engine::AudioMixer* mixer = nullptr;
    engine::AudioSource* clickSource = nullptr;
    engine::Animator* menu = nullptr;
    engine::Animator* gameplay = nullptr;
    engine::Animator* settings = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* gainedText = nullptr;
    engine::Text* amountText = nullptr;
    engine::SceneObject* winPanel = nullptr;
    engine::Text* winMessage = nullptr;
    engine::SceneObject* losePanel = nullptr;
    engine::Text* loseMessage = nullptr;
    std::vector<engine::SceneObject*> soundOffs;
    std::vector<engine::SceneObject*> musicOffs;
    engine::SceneObject* coinPanelObject = nullptr;
    GainedMoneyCoinTextAnimationPanel* coinPanel = nullptr;
    engine::Animator* coinAnimator = nullptr;
    UIManager* ui = nullptr;
};

}  // namespace game::test
