#pragma once
// Components that exist only in the tests, for scenario scripts to drive through the headless driver: one field of
// each kind the driver converts, operations with and without results, notifications it records, and a singleton
// with an Instance.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"

namespace app {
class Runtime;
}
namespace engine {
class Button;
class Text;
}  // namespace engine

namespace app::test {

enum class ProbeMood { Calm, Busy, Asleep };

class DriverProbe : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DriverProbe";

    int counter = 0;
    std::string label;
    float speed = 1.5f;
    bool flag = false;
    char32_t letter = U'ك';
    ProbeMood mood = ProbeMood::Calm;
    std::vector<int> numbers;
    engine::Handle<engine::SceneObject> target;
    engine::Handle<engine::Text> caption;
    std::vector<engine::Handle<engine::Button>> buttons;
    // The notifications it received, in order ("created", "start", "focus:false", "pause:true", ...).
    std::vector<std::string> events;
    int frames = 0;

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    // Throws, as a faulty game operation would.
    void Fail();
    // Asks the application to quit, as the back key with nothing open does.
    void QuitGame();
    // Bump by name after `delay` scaled seconds.
    void BumpLater(double delay) { Invoke("Bump", delay); }

protected:
    void OnCreated() override { events.push_back("created"); }
    void OnActivated() override { events.push_back("active"); }
    void OnDeactivated() override { events.push_back("inactive"); }
    void OnStart() override { events.push_back("start"); }
    void OnFrame() override { ++frames; }
    void OnFocusChanged(bool focused) override { events.push_back(focused ? "focus:true" : "focus:false"); }
    void OnPauseChanged(bool paused) override { events.push_back(paused ? "pause:true" : "pause:false"); }
    void OnQuit() override;
};

// A singleton made on first use of its Instance.
class ProbeSingleton : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ProbeSingleton";
    int hits = 0;
};

// Notes the keys and the pointer held in each frame.
class InputSampler : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "InputSampler";
    InputSampler(const engine::InputState& input, std::shared_ptr<std::vector<std::string>> seen)
        : input_(input), seen_(std::move(seen)) {}

protected:
    void OnLateFrame() override;

private:
    const engine::InputState& input_;
    std::shared_ptr<std::vector<std::string>> seen_;
};

// Registers the probe types and a per-frame record of the key and pointer state ("DriverProbe.inputSeen").
void RegisterProbe(Runtime& runtime);

}  // namespace app::test
