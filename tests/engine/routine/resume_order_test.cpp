// The order in which the scheduler resumes routines, pinned over a workload that mixes every wait kind, nested
// routines, waits on other routines, routines started, stopped and failing in every phase of the frame, a host that
// goes inactive and comes back, and frames with no, one and many fixed steps. Each frame is written as one line: the
// engine's passes in brackets, and between them the routines that resumed there (a name and its step number), so a
// change in the scheduler that reorders anything shows up as a line that differs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/DrawPointHost.h"

namespace engine {
namespace {

class Host : public Component {
public:
    static constexpr std::string_view kTypeName = "Host";
};

// Marks each pass of the frame in the trace and runs what the workload planned for that pass of that frame.
class Probe : public Component {
public:
    static constexpr std::string_view kTypeName = "Probe";
    std::vector<std::string>* trace = nullptr;
    std::map<std::pair<int64_t, std::string>, std::function<void()>> plan;  // (frame, pass) -> action

protected:
    void OnFixedStep() override { Pass("fixed"); }
    void OnFrame() override { Pass("frame"); }
    void OnLateFrame() override { Pass("late"); }

private:
    void Pass(const std::string& pass) {
        trace->push_back("[" + pass + "]");
        auto it = plan.find({engine().clock().frameCount, pass});
        if (it == plan.end()) return;
        auto action = std::move(it->second);
        plan.erase(it);
        action();
    }
};

// One step of a walk: what it waits on before the step is marked.
enum class On { Next, End, Fixed, Scaled, Real, DerivedReal, Unknown, Until, While, Handle, Nested, Throw };

struct Step {
    On on;
    double seconds = 0;
    std::function<bool()> predicate = {};
    std::string target = {};   // the routine a Handle step waits on
    std::vector<Step> inner = {};  // the steps of a Nested routine
    std::function<void()> then = {};  // run right after the step is marked
};

struct DerivedRealWait : RealSecondsWait {
    explicit DerivedRealWait(double s) : RealSecondsWait(s) {}
};
struct UnknownWait : WaitInstruction {};

struct ResumeOrderTest : ::testing::Test {
    ::test::DrawPointHost drawPoint{[this] { trace.push_back("[draw]"); }};  // outlives the engine it is attached to
    Engine engine;
    Host& host = engine.CreateObject("Host").AddComponent<Host>();
    Host& other = engine.CreateObject("Other").AddComponent<Host>();
    Probe& probe = engine.CreateObject("Probe").AddComponent<Probe>();
    std::vector<std::string> trace;
    std::map<std::string, RoutineHandle> handles;
    int lateFrames = 0;

    ResumeOrderTest() {
        probe.trace = &trace;
        engine.SetHost(&drawPoint);
        engine.routines().SetErrorReporter([this](const std::string& error) { trace.push_back("{" + error + "}"); });
    }

    Routine Walk(std::string name, std::vector<Step> steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            switch (step.on) {
                case On::Next: co_await NextFrame{}; break;
                case On::End: co_await EndOfFrameWait{}; break;
                case On::Fixed: co_await FixedStepWait{}; break;
                case On::Scaled: co_await ScaledSecondsWait{step.seconds}; break;
                case On::Real: co_await RealSecondsWait{step.seconds}; break;
                case On::DerivedReal: co_await DerivedRealWait{step.seconds}; break;
                case On::Unknown: co_await UnknownWait{}; break;
                case On::Until: co_await UntilWait{step.predicate}; break;
                case On::While: co_await WhileWait{step.predicate}; break;
                case On::Handle: co_await handles[step.target]; break;
                case On::Nested: co_await Walk(name + "/", step.inner); break;
                case On::Throw: throw std::runtime_error(name + " failed");
            }
            trace.push_back(name + std::to_string(i + 1));
            if (step.then) step.then();
        }
    }

    void Start(Host& on, const std::string& name, std::vector<Step> steps) {
        handles[name] = on.StartRoutine(Walk(name, std::move(steps)));
    }

    // Runs the frames, one line of trace each: "frame 3: [fixed] F2 [frame] N3 ...".
    std::vector<std::string> Frames(const std::vector<double>& lengths) {
        std::vector<std::string> lines;
        for (double length : lengths) {
            trace.clear();
            engine.RunFrame(length);
            std::string line = "frame " + std::to_string(engine.clock().frameCount) + ":";
            for (const std::string& item : trace) line += " " + item;
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(ResumeOrderTest, EveryWaitKindAndMixResumesInStartOrderWithinEachPhase) {
    int counter = 0;  // one more at each late pass, for the predicates

    Start(host, "N", {{On::Next}, {On::Next}, {On::Next}, {On::Next}});
    Start(host, "E", {{On::End}, {On::End}, {On::End}});
    Start(host, "F", {{On::Fixed}, {On::Fixed}, {On::Fixed}, {On::Fixed}, {On::Fixed}});
    Start(host, "S", {{On::Scaled, 0.05}, {On::Scaled, 0}, {On::Scaled, 0.1}, {On::Scaled, 0.03}, {On::Next}});
    Start(host, "R", {{On::Real, 0.15}, {On::DerivedReal, 0.05}, {On::Real, 0.1}});
    Start(host, "U", {{On::Until, 0, [&] { return counter >= 3; }}, {On::Next}});
    Start(host, "W", {{On::While, 0, [&] { return counter < 5; }}, {On::End}});
    Start(host, "H", {{On::Handle, 0, {}, "N"}, {On::End}, {On::Handle, 0, {}, "B"}});
    const std::vector<Step> innermost = {{On::End}, {On::Next}};
    const std::vector<Step> inner = {{On::Next}, {On::Fixed}, {On::Nested, 0, {}, {}, innermost}};
    Start(host, "X", {{On::Nested, 0, {}, {}, inner}, {On::Next}});
    Start(host, "Z", {{On::Next}});  // ends early: its place is free for later starts
    Start(host, "Y", {{On::Next, 0, {}, {}, {}, [&] { Start(host, "Ya", {{On::End}, {On::Next}}); }},
                      {On::End, 0, {}, {}, {}, [&] { Start(host, "Yb", {{On::Next}, {On::Fixed}}); }},
                      {On::Fixed, 0, {}, {}, {}, [&] { Start(host, "Yc", {{On::Fixed}, {On::End}, {On::Next}}); }}});
    Start(host, "A", {{On::Next}, {On::Next}, {On::Next}, {On::Next}});
    Start(host, "K", {{On::Next}, {On::Next, 0, {}, {}, {}, [&] {
                          host.StopRoutine(handles["A"]);   // started before K
                          host.StopRoutine(handles["N2"]);  // started after K
                      }},
                      {On::Next, 0, {}, {}, {}, [&] { host.StopRoutine(handles["K"]); }},
                      {On::Next}});
    Start(host, "N2", {{On::Next}, {On::Next}, {On::Next}, {On::Next}});
    Start(host, "B", {{On::Next}, {On::Throw}, {On::Next}});
    Start(host, "C", {{On::Nested, 0, {}, {}, {{On::End}, {On::Throw}}}, {On::Next}});
    Start(host, "Q", {{On::Next},
                      {On::Next, 0, {}, {}, {}, [&] { other.object().SetActive(false); }},
                      {On::End},
                      {On::Next, 0, {}, {}, {}, [&] {
                          other.object().SetActive(true);
                          Start(other, "O3", {{On::End}, {On::Next}, {On::Next}, {On::Next}});
                      }}});
    Start(other, "O1", {{On::Next}, {On::Next}, {On::Next}, {On::Next}, {On::Next}});
    Start(other, "O2", {{On::End}, {On::End}, {On::End}, {On::End}, {On::End}});
    Start(host, "V", {{On::Handle, 0, {}, "empty"}, {On::Handle, 0, {}, "A"}, {On::Unknown}, {On::Next}});
    Start(host, "D", {{On::Next}, {On::Next}, {On::Next}, {On::Next}, {On::Next}});
    Start(host, "T", {{On::Fixed}, {On::Until, 0, [&] { return counter >= 2; }}, {On::Fixed}, {On::Scaled, 0.02}});

    for (int frame = 1; frame <= 12; ++frame) probe.plan[{frame, "late"}] = [&] { ++counter; };
    probe.plan[{2, "frame"}] = [&] { Start(host, "P", {{On::End}, {On::Next}, {On::Fixed}}); };
    probe.plan[{3, "fixed"}] = [&] { Start(host, "G", {{On::End}, {On::Fixed}, {On::Next}}); };
    probe.plan[{3, "late"}] = [&] {
        ++counter;
        Start(host, "L", {{On::Next}, {On::End}});
        host.StopRoutine(handles["D"]);  // from outside any routine, while it waits
    };
    probe.plan[{5, "fixed"}] = [&] { other.StopAllRoutines(); };
    probe.plan[{5, "frame"}] = [&] { Start(host, "Z2", {{On::Next}, {On::Fixed}, {On::End}}); };
    probe.plan[{6, "frame"}] = [&] { engine.clock().timeScale = 0; };
    probe.plan[{8, "frame"}] = [&] { engine.clock().timeScale = 1; };

    // No fixed step in frame 4, two in frame 2, and frame 5 stalls long enough to reach the cap of eight.
    const std::vector<std::string> lines =
        Frames({0.02, 0.05, 0.02, 0.0, 0.2, 0.02, 0.1, 0.02, 0.02, 0.04, 0.02, 0.02});
    EXPECT_THAT(lines, ::testing::ElementsAre(
        "frame 1: [fixed] F1 T1 [frame] N1 X/1 Z1 Y1 A1 K1 N21 B1 {A routine failed: B failed} Q1 O11 V1 D1 [late] "
        "[draw] E1 Y2 C/1 {A routine failed: C/ failed} O21 Ya1",
        "frame 2: [fixed] F2 X/2 Y3 [fixed] F3 Yc1 [frame] N2 S1 A2 K2 Q2 V2 D2 Ya2 Yb1 [late] [draw] E2 X//1 Q3 Yc2 "
        "P1",
        "frame 3: [fixed] F4 Yb2 [frame] N3 S2 X//2 X/3 X1 K3 Q4 V3 D3 T2 Yc3 P2 [late] [draw] E3 G1 O31",
        "frame 4: [frame] N4 U1 H1 X2 V4 O32 L1 [late] [draw] H2 L2",
        "frame 5: [fixed] F5 T3 P3 G2 [fixed] [fixed] [fixed] [fixed] [fixed] [fixed] [fixed] [frame] S3 R1 U2 H3 "
        "[late] [draw]",
        "frame 6: [fixed] [frame] W1 T4 G3 Z21 [late] [draw] W2",
        "frame 7: [frame] R2 [late] [draw]",
        "frame 8: [frame] [late] [draw]",
        "frame 9: [fixed] Z22 [frame] S4 [late] [draw] Z23",
        "frame 10: [fixed] [fixed] [frame] S5 [late] [draw]",
        "frame 11: [fixed] [frame] R3 [late] [draw]",
        "frame 12: [fixed] [frame] [late] [draw]"));
    EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
}  // namespace engine
