#pragma once
// A test component that writes every notification it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::test {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public Component {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void()> onFrame;
    std::function<void()> onActivated;
    bool settles = false;  // asks, each time it becomes active, to hear when that activation settles

protected:
    void OnCreated() override { journal_.Add(tag_ + ".created"); }
    void OnActivated() override {
        journal_.Add(tag_ + ".active");
        if (settles) CallWhenActivationSettles();
        if (auto call = onActivated) call();
    }
    void OnActivationSettled() override { journal_.Add(tag_ + ".settled"); }
    void OnStart() override { journal_.Add(tag_ + ".start"); }
    void OnFixedStep() override { journal_.Add(tag_ + ".fixed"); }
    void OnFrame() override {
        journal_.Add(tag_ + ".frame");
        if (auto call = onFrame) call();  // a copy: the handler may replace itself
    }
    void OnLateFrame() override { journal_.Add(tag_ + ".late"); }
    void OnDeactivated() override { journal_.Add(tag_ + ".inactive"); }
    void OnDestroyed() override { journal_.Add(tag_ + ".destroyed"); }
    void OnFocusChanged(bool f) override { journal_.Add(tag_ + (f ? ".focus" : ".blur")); }
    void OnPauseChanged(bool p) override { journal_.Add(tag_ + (p ? ".pause" : ".resume")); }
    void OnQuit() override { journal_.Add(tag_ + ".quit"); }

private:
    Journal& journal_;
    std::string tag_;
};

// Only the notifications a component does not override are skipped, and a plain host needs none.
class Host : public Component {
public:
    static constexpr std::string_view kTypeName = "Host";
};

}  // namespace engine::test
