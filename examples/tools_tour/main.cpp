// A tour of the tools library as an application uses it, headless: a scene lists a coin template and a sound
// (ResourcesTools), coins are taken from the object pool onto a turned tray, each tapped for its own sound, and handed
// back when the sound has ended (PoolManager, AudioManager), stopping game time holds the sounds, and the network
// status tells whether the internet can be reached and what time the world clock says (NetworkManager). The network
// here is the scripted double that the headless driver uses, so the tour needs no network and no display. It prints
// what happens and exits with 0 when everything went as expected.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Speakers.h"
#include "engine/backend/headless/SilentAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/net/NetworkStatusService.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineTypes.h"
#include "services/network/ScriptedNetworkStatus.h"
#include "tools/ToolsTypes.h"
#include "tools/audio/AudioManager.h"
#include "tools/network/NetworkManager.h"
#include "tools/pool/ObjectCopier.h"
#include "tools/pool/PoolManager.h"
#include "tools/resources/ResourcesTools.h"

namespace {

using CorvelTools::AudioManager;
using CorvelTools::NetworkManager;
using CorvelTools::PoolManager;
using CorvelTools::ResourcesTools;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// Tells the scripted network what to answer, as a driver script would ("service probe respond ...").
void Answer(services::ScriptedService& network, nlohmann::json command) {
    nlohmann::json value;
    std::string error;
    if (!network.Act(command.at("action").get<std::string>(), command, &value, &error)) Check(false, error);
}

}  // namespace

int main() {
    // --- the application's set-up: engine, registry, sounds, speakers, network
    engine::Engine engine;
    engine.log().AddSink(engine::Log::StderrSink());
    engine::AudioClipLibrary clips;
    engine::AudioClip ding;  // a sound made in code: its name and length are what the audio model times
    ding.name = "ding";
    ding.duration = 0.3;
    clips.Add(ding);
    engine::Registry registry;
    engine::RegisterEngineTypes(registry);
    engine::RegisterAudioTypes(registry, clips);
    CorvelTools::RegisterToolsTypes(registry);
    CorvelTools::ObjectCopier::Install(engine, registry);

    engine::SceneObject& speakers = engine.CreateObject("Speakers");
    speakers.AddComponent<engine::Speakers>().SetOutput(std::make_shared<engine::SilentAudioOutput>());
    speakers.KeepAcrossSceneLoads();

    services::ScriptedNetworkStatus network({.probeAddress = "http://home.example/",
                                             .probeMarker = "schema.org/WebPage",
                                             .pingTarget = "home.example",
                                             .timeServiceHost = "clock.example"});
    engine::InstallNetworkStatus(engine, &network);

    std::string error;
    if (!engine::SceneLoader(registry).Load(engine, TOOLS_TOUR_SCENE, "tour.json", &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // --- resources: the template and the sound by name
    engine::SceneObject* coin = ResourcesTools::Load<engine::SceneObject>(engine, "Coin");
    const std::shared_ptr<const engine::AudioClip> sound = ResourcesTools::Load<engine::AudioClip>(engine, "ding");
    Check(coin && sound, "the scene's resource list names the coin template and the ding sound");

    // --- pool and audio: three coins upright on a turned tray, each tapped for its own ding, handed back a moment
    // after the sound of their arrival has ended
    engine::SceneObject* tray = nullptr;
    for (const auto& root : engine.roots())
        if (root->name() == "Tray") tray = root.get();
    std::vector<engine::AudioSource*> coins;
    for (int i = 0; i < 3; ++i)
        coins.push_back(PoolManager::Create<engine::AudioSource>(coin->handle(), {100.0f * i, 0, 0}, {}, tray));
    Check(coins[0] && coins[0]->volume() == 0.5f, "each coin is a copy of the template, its fields included");
    Check(coins[0]->object().WorldRotation().z == 0 && coins[0]->object().rotation.z == -30,
          "the coins stand upright on the turned tray");
    coins[1]->object().GetComponent<engine::Button>()->Click();
    Check(coins[1]->plays() == 1 && coins[0]->plays() == 0 && coin->GetComponent<engine::AudioSource>()->plays() == 0,
          "tapping a coin plays that coin's ding");
    bool ended = false;
    auto options = std::make_shared<AudioManager::AudioPlayOptions>();
    options->callback = [&] {
        ended = true;
        for (engine::AudioSource* c : coins) PoolManager::Remove(c->handleAs<engine::Component>(), 0.1f);
    };
    AudioManager::Play(engine, sound, options);
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame(1.0 / 60);
    Check(ended, "the sound ended and called back");
    Check(!coins[0]->object().activeSelf(), "the coins were handed back to the pool");
    engine::AudioSource* reused = PoolManager::Create<engine::AudioSource>(coin->handle(), {0, 50, 0}, {});
    Check(reused == coins[0] && PoolManager::GameObjects(engine).size() == 3, "the next coin is a reused one");

    // --- pausing: with game time stopped, the sounds the audio player plays hold where they are
    auto looping = std::make_shared<AudioManager::AudioPlayOptions>();
    looping->loop = true;
    const engine::Handle<engine::AudioSource> hum = AudioManager::Play(engine, sound, looping);
    engine.clock().timeScale = 0;
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame(1.0 / 60);
    Check(hum->pitch() == 0, "a second of stopped game time holds the sound");
    engine.clock().timeScale = 1;
    engine.RunFrame(1.0 / 60);
    Check(hum->pitch() == 1, "game time going again plays it on");
    engine.Destroy(hum->object());

    // --- network status: the first probe result, a ping and the world clock's time
    NetworkManager& status = NetworkManager::Instance(engine);
    std::vector<bool> states;
    const engine::Subscription onState = status.onNetworkStateChange.Add([&](bool up) { states.push_back(up); });
    engine.RunFrame(1.0 / 60);  // its first frame starts the probe and the ping
    Answer(network, {{"action", "respond"}, {"body", R"(<html itemtype="http://schema.org/WebPage">)"}});
    Answer(network, {{"action", "ping"}, {"ms", 23}});
    engine.RunFrame(1.0 / 60);
    Check(states == std::vector<bool>{true} && status.IsInternetConnected(), "the internet counts as reachable");
    Check(status.Ping() == 23, "the ping took 23 ms");

    NetworkManager::Result time;
    status.GetServerTime([&](NetworkManager::Result r) { time = r; });
    Answer(network, {{"action", "time"}, {"body", R"({"currentFileTime":134112852000000000})"}});
    engine.RunFrame(1.0 / 60);
    Check(time.success && time.currentFileTime == 134112852000000000, "the world clock's time came back");

    engine.Quit();  // stops the probe thread at once
    Check(!status.probeRunning(), "quitting stopped the probe");
    std::printf("%s\n", failures == 0 ? "tour complete" : "tour failed");
    return failures == 0 ? 0 : 1;
}
