// The registry's conversions both ways, its errors (which change nothing), inheritance, static members, operations
// with converted arguments, and delayed calls by name through the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/EngineTypes.h"
#include "tests/support/Widths.h"

namespace engine {
namespace {

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The two values leave a gap between them, so numbers can be tested as well as names: 0 reads back
// as "Timex3" and 5 as "Hint", while 3 falls in the gap and must be refused.
enum class Powerup { Timex3 = 0, Hint = 5 };

// The member defaults matter to the tests: a new element of "rewards" given only a label and a
// kind must read back with coins 0, and a reward given only coins with an empty label and
// "Timex3".
struct Reward {
    int coins = 0;
    std::string label;
    Powerup kind = Powerup::Timex3;
};

// It holds nothing but its name, which the asset functions in the fixture turn into JSON text and
// back.
struct Sprite {
    std::string name;
};

// Its numbers (i8 ... u64, f, d) come from the shared widths record.
class Probe : public Component, public test::Widths {
public:
    // Lookups such as Find("Counter") go by this constant, and error texts start with it, as in
    // "Probe.flag: expected boolean".
    static constexpr std::string_view kTypeName = "Probe";
    bool flag = false;
    std::string s;
    // Three widths of character, because a character may fit one and not another. The Arabic
    // letter takes two bytes in UTF-8, so it fits c16 but not c; the emoji lies above U+FFFF, so
    // it fits c32 but not c16.
    char c = 'a';
    char16_t c16 = u'a';
    char32_t c32 = U'a';
    Powerup kind = Powerup::Timex3;
    std::vector<int> ints;
    std::vector<std::vector<Powerup>> kinds;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code that converts other vectors element by element through a reference cannot treat it the
    // same way.
    std::vector<bool> bits;
    Reward reward;
    std::vector<Reward> rewards;
    // This handle and the Button handles below are all written as an object's path. For a Button
    // the object must also carry that component, so "/Root/Plain" is good here and refused there.
    Handle<SceneObject> object;
    Handle<Button> button;
    std::vector<Handle<Button>> buttons;
    Sprite sprite;
    Color color;
    // Being const, it can be registered and read but not written: setting it must answer
    // "Probe.fixed is read-only".
    const int fixed = 7;
};

// Its operations leave their traces in coins and seen, which lets a test tell whether a call ran,
// how often and with what arguments.
class Counter : public Component {
public:
    static constexpr std::string_view kTypeName = "Counter";
    int coins = 0;
    std::vector<std::string> seen;
    // What the type keeps per engine: statics the registry reaches with no target.
    struct Statics {
        int instances = 0;
    };
    // Shared<Statics>() is asked of the engine passed in, so the count belongs to that engine and
    // not to the process; two engines in one test must not see each other's numbers.
    static Statics& Static(Engine& engine) { return engine.Shared<Statics>(); }

    // The return value is the new total, not the amount added. On a fresh Counter, Add(5) gives 5,
    // and a second Add(5) would give 10.
    int Add(int n) { return coins += n; }
    // A reference cannot be null, so a null argument must be refused before the call; Visit below
    // takes a pointer and does receive null.
    void Press(Button& b) { seen.push_back("press " + b.object().name()); }
    void Visit(SceneObject* o) { seen.push_back(o ? "visit " + o->name() : "visit none"); }
    // Every kind but Hint is written as "Timex3". With coins at 5, the arguments "n:" and Hint
    // give "n:Hint5".
    std::string Describe(const std::string& prefix, Powerup kind) const {
        return prefix + (kind == Powerup::Hint ? "Hint" : "Timex3") + std::to_string(coins);
    }
    // The exception must not escape from the registry: the caller gets a failed call with the text
    // "Counter.Fail: failed: out of coins".
    void Fail() { throw std::runtime_error("out of coins"); }
    void Ping() { seen.push_back("ping"); }
    // With an empty handle this is a null pointer, which the registry has to return as JSON null;
    // otherwise the result is the path of the button's object.
    Button* FirstButton() const { return firstButton.Get(); }
    Handle<Button> firstButton;
};

class Shape : public Component {
public:
    static constexpr std::string_view kTypeName = "Shape";
    int sides = 0;
    // Virtual so that an operation registered once with &Shape::Name answers "square" when the
    // target is a Square.
    virtual std::string Name() const { return "shape"; }
};

class Square : public Shape {
public:
    static constexpr std::string_view kTypeName = "Square";
    float side = 1;
    std::string Name() const override { return "square"; }
};

// Derives from a registered type without being registered itself: lookups answer its registered base.
class RoundedSquare : public Square {
public:
    static constexpr std::string_view kTypeName = "RoundedSquare";
};

// No registry in these tests is told about this enumeration, so a field of this type has to show
// up as a problem and refuse conversion.
enum class Loose { A };
// Used only as the base of Child and never added itself, which Problems() must report by name.
struct Orphan : Component {
    static constexpr std::string_view kTypeName = "Orphan";
    Loose loose = Loose::A;
};
struct Child : Orphan {
    static constexpr std::string_view kTypeName = "Child";
};
struct Twin : Component {
    static constexpr std::string_view kTypeName = "Counter";  // a name already taken
};

// GoogleTest builds a new fixture for each test, so every test starts with default values in Probe
// and Counter and with the tree /Root holding A and B, each with a Button, and Plain without one.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        // Probe and Counter use Button and Color, which nothing below registers; the fixture
        // relies on this call for them.
        RegisterEngineTypes(registry);
        // The error for an unknown name lists the choices in this order: "(expected Timex3 or
        // Hint)".
        registry.Enum<Powerup>("Powerup", {{"Timex3", Powerup::Timex3}, {"Hint", Powerup::Hint}});
        registry.Record<Reward>("Reward")
            .Field("coins", &Reward::coins)
            .Field("label", &Reward::label)
            .Field("kind", &Reward::kind);
        // An asset type is given by two functions: the first reads the name out of a value, the
        // second fills a value from a name or returns false with the reason. The registry puts the
        // field in front of that reason, giving "Probe.sprite: no sprite "moon"".
        registry.Asset<Sprite>(
            "sprite", [](const Sprite& s) { return s.name; },
            [](std::string_view name, Sprite& out, std::string* error) {
                // The empty name passes, so a sprite can be cleared; a field set to null reads
                // back as null.
                if (!name.empty() && name != "coin" && name != "star") {
                    *error = "no sprite \"" + std::string(name) + "\"";
                    // Leaves before out is written, so a refused name does not touch the value
                    // passed in.
                    return false;
                }
                out.name = std::string(name);
                return true;
            });
        // The numeric members are inherited, so by the language's rules &Probe::i8 is a pointer to
        // a member of Widths, not of Probe. Field has to accept that although Widths is not
        // registered as a base.
        registry.Add<Probe>()
            .Field("flag", &Probe::flag)
            .Field("i8", &Probe::i8)
            .Field("u8", &Probe::u8)
            .Field("i16", &Probe::i16)
            .Field("u16", &Probe::u16)
            .Field("i32", &Probe::i32)
            .Field("u32", &Probe::u32)
            .Field("i64", &Probe::i64)
            .Field("u64", &Probe::u64)
            .Field("f", &Probe::f)
            .Field("d", &Probe::d)
            .Field("s", &Probe::s)
            .Field("c", &Probe::c)
            .Field("c16", &Probe::c16)
            .Field("c32", &Probe::c32)
            .Field("kind", &Probe::kind)
            .Field("ints", &Probe::ints)
            .Field("kinds", &Probe::kinds)
            .Field("bits", &Probe::bits)
            .Field("reward", &Probe::reward)
            .Field("rewards", &Probe::rewards)
            .Field("object", &Probe::object)
            .Field("button", &Probe::button)
            .Field("buttons", &Probe::buttons)
            .Field("sprite", &Probe::sprite)
            .Field("color", &Probe::color)
            .Field("fixed", &Probe::fixed);
        // Covers the forms a member may take. A property with a getter alone is read-only, one
        // with a setter can be written. Operations are member functions or callables taking the
        // Counter first. Static ones take the engine first when they need it, as "Bump" does, and
        // otherwise only their arguments, as "Twice" does.
        registry.Add<Counter>()
            .Field("coins", &Counter::coins)
            .Field("firstButton", &Counter::firstButton)
            .Property("doubled", [](const Counter& c) { return c.coins * 2; })
            .Property("coinsText", [](const Counter& c) { return std::to_string(c.coins); },
                      [](Counter& c, const std::string& v) { c.coins = std::stoi(v); })
            .Operation("Add", &Counter::Add)
            .Operation("Press", &Counter::Press)
            .Operation("Visit", &Counter::Visit)
            .Operation("Describe", &Counter::Describe)
            .Operation("Fail", &Counter::Fail)
            .Operation("Ping", &Counter::Ping)
            .Operation("FirstButton", &Counter::FirstButton)
            .Operation("Reset", [](Counter& c) { c.coins = 0; })
            .StaticField("instances", &Counter::Statics::instances)
            .StaticProperty("instancesTimesTen", [](Engine& e) { return Counter::Static(e).instances * 10; },
                            [](Engine& e, int v) { Counter::Static(e).instances = v / 10; })
            .StaticProperty("answer", [] { return 42; })
            .StaticOperation("Bump", [](Engine& e, int by) { return Counter::Static(e).instances += by; })
            .StaticOperation("Twice", [](int n) { return 2 * n; });
        registry.Add<Shape>().Field("sides", &Shape::sides).Operation("Name", &Shape::Name);
        // Only "side" is registered here; "sides" and "Name" reach Square through Base<Shape>().
        registry.Add<Square>().Base<Shape>().Field("side", &Square::side);

        root = &engine.CreateObject("Root");
        SceneObject& a = engine.CreateObject("A", root);
        buttonA = &a.AddComponent<Button>();
        SceneObject& b = engine.CreateObject("B", root);
        buttonB = &b.AddComponent<Button>();
        engine.CreateObject("Plain", root);
        probe = &root->AddComponent<Probe>();
        counter = &root->AddComponent<Counter>();

        // Turns a path into an object by walking the tree one name at a time. "/Root/A" first
        // finds the root called Root, then its child A. It reads the engine's roots at the time of
        // the call, so objects created later by a test are found too.
        resolve = [this](std::string_view ref, std::string* error) -> SceneObject* {
            SceneObject* at = nullptr;
            std::string_view rest = ref;
            if (rest.empty() || rest[0] != '/') {
                *error = "not a path: " + std::string(ref);
                return nullptr;
            }
            while (!rest.empty()) {
                // On every pass rest begins with a slash: the check above ensures it for the
                // first, and substr(slash) keeps the slash for the next. For "/Root/A" the passes
                // see "/Root/A" and then "/A".
                rest.remove_prefix(1);
                const size_t slash = rest.find('/');
                const std::string name(rest.substr(0, slash));
                // Without another slash this was the last name, and the empty view ends the loop.
                // In the line above, substr(0, npos) has then already taken the whole remainder.
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
                SceneObject* next = nullptr;
                // Before anything has been found there is no parent to ask, so the first name is
                // looked up among the roots.
                if (!at) {
                    for (const auto& r : engine.roots())
                        if (r->name() == name) next = r.get();
                } else {
                    next = at->FindChild(name);
                }
                if (!next) {
                    *error = "no object " + std::string(ref);
                    return nullptr;
                }
                at = next;
            }
            return at;
        };
    }

    json Get(Component& c, std::string_view field) {
        json out;
        std::string error;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns json.
        EXPECT_TRUE(registry.Get(c, field, &out, &error)) << error;
        return out;
    }

    Engine engine;
    Registry registry;
    ObjectResolver resolve;
    // These plain pointers do not notice when their object goes away. A test that destroys A must
    // not use buttonA after the next frame; a handle can still be asked.
    SceneObject* root = nullptr;
    Button* buttonA = nullptr;
    Button* buttonB = nullptr;
    Probe* probe = nullptr;
    Counter* counter = nullptr;
};

// Checks the fixture's own registrations, on which the other tests build: a type used by a field
// but left unregistered would be listed here.
TEST_F(RegistryTest, RegistrationHasNoProblems) { EXPECT_THAT(registry.Problems(), IsEmpty()); }

struct GoodCase {
    const char* field;
    json in;
    json out;  // what get answers afterwards
};

// The cases run in order on one Probe, each writing a value and reading it back. The expected side
// is the registry's own form, which may differ from what was written: 5 comes back as "Hint", a
// {"ref": ...} object as a plain path, and a three-part colour with 1 as its fourth part.
TEST_F(RegistryTest, ConvertsGoodValuesBothWays) {
    const GoodCase cases[] = {
        {"flag", true, true},
        {"i8", -128, -128},
        {"i8", 127, 127},
        {"u8", 255, 255},
        {"i16", -32768, -32768},
        {"u16", 65535, 65535},
        {"i32", -2147483648LL, -2147483648LL},
        {"u32", 4294967295ULL, 4294967295ULL},
        {"i64", INT64_MIN, INT64_MIN},
        {"u64", UINT64_MAX, UINT64_MAX},
        {"i32", 2.0, 2},  // a whole number written with a fraction part
        {"f", 1.5, 1.5},
        {"f", 3, 3.0},
        {"d", -0.25, -0.25},
        {"s", "كلمور", "كلمور"},
        {"c", "z", "z"},
        {"c16", "ك", "ك"},
        {"c32", "🙂", "🙂"},
        {"kind", "Hint", "Hint"},
        {"kind", 5, "Hint"},
        {"ints", json::array({1, 2, 3}), json::array({1, 2, 3})},
        {"ints", json::array(), json::array()},
        {"kinds", json::array({json::array({"Hint"}), json::array({0, "Hint"})}),
         json::array({json::array({"Hint"}), json::array({"Timex3", "Hint"})})},
        {"bits", json::array({true, false}), json::array({true, false})},
        {"reward", json{{"coins", 3}}, json{{"coins", 3}, {"label", ""}, {"kind", "Timex3"}}},
        {"rewards", json::array({json{{"label", "x"}, {"kind", "Hint"}}}),
         json::array({json{{"coins", 0}, {"label", "x"}, {"kind", "Hint"}}})},
        {"object", "/Root/Plain", "/Root/Plain"},
        {"object", json{{"ref", "/Root/A"}}, "/Root/A"},
        {"object", nullptr, nullptr},
        {"button", "/Root/B", "/Root/B"},
        {"buttons", json::array({"/Root/B", "/Root/A"}), json::array({"/Root/B", "/Root/A"})},
        {"sprite", "coin", "coin"},
        {"sprite", nullptr, nullptr},
        {"color", json::array({0, 0.5, 1}), json::array({0.0, 0.5, 1.0, 1.0})},
        {"color", "#ff000080", json::array({1.0, 0.0, 0.0, 128 / 255.0})},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.dump());
        std::string error;
        ASSERT_TRUE(registry.Set(*probe, c.field, c.in, &resolve, &error)) << error;
        const json got = Get(*probe, c.field);
        // Colours are compared with a tolerance, as their parts need not survive as exact doubles.
        // In "#ff000080" the last pair is hexadecimal 80, or 128, so the fourth part is 128 / 255,
        // about 0.502.
        if (c.out.is_array() && c.field == std::string("color")) {
            for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i].get<double>(), c.out[i].get<double>(), 1e-6);
        } else {
            EXPECT_EQ(got, c.out);
        }
    }
    // Reading back a path proves only that the text survived. This looks at the stored handle,
    // last set to "/Root/B" by the cases, and expects the very component on that object.
    EXPECT_EQ(probe->button.Get(), buttonB);
    EXPECT_EQ(probe->c32, U'🙂');
}

TEST_F(RegistryTest, RecordSetKeepsFieldsItDoesNotName) {
    // All three fields differ from their defaults, so a set that rebuilt the record from scratch
    // would show: coins would drop to 0 and the kind to Timex3.
    probe->reward = Reward{4, "old", Powerup::Hint};
    std::string error;
    ASSERT_TRUE(registry.Set(*probe, "reward", json{{"label", "new"}}, &resolve, &error)) << error;
    EXPECT_EQ(probe->reward.coins, 4);
    EXPECT_EQ(probe->reward.label, "new");
    EXPECT_EQ(probe->reward.kind, Powerup::Hint);
}

struct BadCase {
    const char* field;
    json in;
    const char* error;
};

// Checks that a refused value leaves the field exactly as it was, also when the fault lies deep
// inside. For "ints", [1, "x"] fails only at its second element, and the earlier content [9] must
// still be there. Error paths count elements from 0, hence "ints[1]" and "kinds[0][1]".
TEST_F(RegistryTest, RefusesBadValuesWithOneLineAndChangesNothing) {
    probe->ints = {9};
    probe->reward = Reward{4, "keep", Powerup::Hint};
    probe->object = root->handle();
    const BadCase cases[] = {
        {"flag", 1, "Probe.flag: expected boolean, got integer"},
        {"i32", "3", "Probe.i32: expected integer, got string"},
        {"i32", 1.5, "Probe.i32: expected integer, got number 1.5"},
        {"i8", 128, "Probe.i8: expected integer in -128..127, got integer 128"},
        {"u8", -1, "Probe.u8: expected integer in 0..255, got integer -1"},
        {"i32", 2147483648LL, "Probe.i32: expected integer in -2147483648..2147483647, got integer 2147483648"},
        {"u64", -1, "Probe.u64: expected integer in 0..18446744073709551615, got integer -1"},
        {"i64", 1e19, "Probe.i64: expected integer in -9223372036854775808..9223372036854775807"},
        {"f", 1e39, "Probe.f: expected number in the range of a float, got number"},
        {"f", "1", "Probe.f: expected number, got string"},
        {"s", 3, "Probe.s: expected string, got integer"},
        {"c", "ab", "Probe.c: expected one character, got string \"ab\""},
        {"c", "", "Probe.c: expected one character, got string \"\""},
        {"c", "ك", "Probe.c: expected a character this field can hold"},
        {"c16", "🙂", "Probe.c16: expected a character this field can hold"},
        {"c32", 65, "Probe.c32: expected one-character string, got integer"},
        {"kind", "Speed", "Probe.kind: unknown Powerup \"Speed\" (expected Timex3 or Hint)"},
        {"kind", 3, "Probe.kind: Powerup has no value 3"},
        {"kind", true, "Probe.kind: expected Powerup name or number, got boolean"},
        {"ints", json::array({1, "x"}), "Probe.ints[1]: expected integer, got string"},
        {"ints", 1, "Probe.ints: expected array, got integer"},
        {"kinds", json::array({json::array({"Hint", "Nope"})}), "Probe.kinds[0][1]: unknown Powerup \"Nope\""},
        {"reward", json{{"coinz", 1}}, "Probe.reward: unknown field \"coinz\" of Reward"},
        {"reward", json{{"coins", "x"}}, "Probe.reward.coins: expected integer, got string"},
        {"rewards", json::array({json{{"kind", "X"}}}), "Probe.rewards[0].kind: unknown Powerup \"X\""},
        {"object", "/Root/Nowhere", "Probe.object: no object /Root/Nowhere"},
        {"object", 5, "Probe.object: expected object path or null, got integer"},
        {"button", "/Root/Plain", "Probe.button: object /Root/Plain has no Button"},
        {"buttons", json::array({"/Root/A", "/Root/Plain"}), "Probe.buttons[1]: object /Root/Plain has no Button"},
        {"sprite", "moon", "Probe.sprite: no sprite \"moon\""},
        {"sprite", 1, "Probe.sprite: expected sprite name or null, got integer"},
        {"color", json::array({2, 0, 0}), "Probe.color[0]: expected number in 0..1, got integer 2"},
        {"color", "#12", "Probe.color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got string \"#12\""},
        {"fixed", 1, "Probe.fixed is read-only"},
        {"nothing", 1, "Probe has no field \"nothing\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.dump());
        // A field called "nothing" cannot be read, so for that case flag is compared before and
        // after.
        const json before = Get(*probe, c.field == std::string("nothing") ? "flag" : c.field);
        std::string error;
        EXPECT_FALSE(registry.Set(*probe, c.field, c.in, &resolve, &error));
        // A substring, because several cases give only the start of the message; the one for i64,
        // for example, stops after the range.
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(Get(*probe, c.field == std::string("nothing") ? "flag" : c.field), before);
    }
}

TEST_F(RegistryTest, ReferencesNeedAResolver) {
    std::string error;
    EXPECT_FALSE(registry.Set(*probe, "object", "/Root/A", nullptr, &error));
    EXPECT_EQ(error, "Probe.object: object references cannot be resolved here");
    // Null names no object, so clearing a reference has to work even without a resolver.
    EXPECT_TRUE(registry.Set(*probe, "object", nullptr, nullptr, &error)) << error;
}

TEST_F(RegistryTest, DestroyedReferencesReadAsNull) {
    // The handle is taken while the button is alive; after the object is destroyed and a frame has
    // run, the field must read as null and not as a stale path.
    probe->button = buttonA->handleAs<Button>();
    engine.Destroy(buttonA->object());
    engine.RunFrame(0);
    EXPECT_EQ(Get(*probe, "button"), json(nullptr));
}

TEST_F(RegistryTest, PropertiesReadAndWriteThroughTheirAccessors) {
    counter->coins = 4;
    EXPECT_EQ(Get(*counter, "doubled"), 8);
    std::string error;
    EXPECT_FALSE(registry.Set(*counter, "doubled", 1, nullptr, &error));
    EXPECT_EQ(error, "Counter.doubled is read-only");
    ASSERT_TRUE(registry.Set(*counter, "coinsText", "12", nullptr, &error)) << error;
    EXPECT_EQ(counter->coins, 12);
    // The setter's parameter type decides what is accepted: the text "12" passed above, the number
    // 12 is refused as an integer.
    EXPECT_FALSE(registry.Set(*counter, "coinsText", 12, nullptr, &error));
    EXPECT_EQ(error, "Counter.coinsText: expected string, got integer");
    EXPECT_EQ(counter->coins, 12);
}

TEST_F(RegistryTest, OperationsConvertTheirArgumentsAndReturnValues) {
    json result;
    std::string error;
    // The calls build on each other: this one leaves coins at 5, which is where the 5 in "n:Hint5"
    // below comes from.
    ASSERT_TRUE(registry.Call(*counter, "Add", json::array({5}), &resolve, &result, &error)) << error;
    EXPECT_EQ(result, 5);
    ASSERT_TRUE(registry.Call(*counter, "Describe", json::array({"n:", "Hint"}), &resolve, &result, &error)) << error;
    EXPECT_EQ(result, "n:Hint5");
    // An object argument whose parameter is a component type passes that object's component.
    ASSERT_TRUE(registry.Call(*counter, "Press", json::array({json{{"ref", "/Root/B"}}}), &resolve, nullptr, &error));
    ASSERT_TRUE(registry.Call(*counter, "Visit", json::array({"/Root/Plain"}), &resolve, nullptr, &error)) << error;
    // A pointer parameter takes null as a value, so the operation runs and records "visit none".
    ASSERT_TRUE(registry.Call(*counter, "Visit", json::array({nullptr}), &resolve, nullptr, &error)) << error;
    EXPECT_THAT(counter->seen, ElementsAre("press B", "visit Plain", "visit none"));

    // No return value leaves the result alone; returned components come back as their object's path.
    json untouched = "marker";
    // Neither the arguments nor the result need a path looked up, so the resolver may be null. The
    // marker shows that an operation returning nothing does not write to the result.
    ASSERT_TRUE(registry.Call(*counter, "Reset", json::array(), nullptr, &untouched, &error)) << error;
    EXPECT_EQ(untouched, "marker");
    EXPECT_EQ(counter->coins, 0);
    ASSERT_TRUE(registry.Call(*counter, "FirstButton", json::array(), nullptr, &result, &error));
    EXPECT_EQ(result, nullptr);
    counter->firstButton = buttonA->handleAs<Button>();
    ASSERT_TRUE(registry.Call(*counter, "FirstButton", json::array(), nullptr, &result, &error));
    EXPECT_EQ(result, "/Root/A");
}

// Arguments are counted from 1 in these messages, unlike array elements in field errors, which
// count from 0. The whole text is compared, so a change of wording in the registry has to be made
// here as well.
TEST_F(RegistryTest, OperationErrorsNameTheArgument) {
    struct Case {
        const char* op;
        json args;
        const char* error;
    };
    const Case cases[] = {
        {"Add", json::array(), "Counter.Add: takes 1 argument, got 0"},
        {"Add", json::array({1, 2}), "Counter.Add: takes 1 argument, got 2"},
        {"Add", json{{"n", 1}}, "Counter.Add: expected an array of arguments, got object"},
        {"Add", json::array({"x"}), "Counter.Add: argument 1: expected integer, got string"},
        {"Describe", json::array({"a", "Nope"}), "Counter.Describe: argument 2: unknown Powerup \"Nope\" (expected Timex3 or Hint)"},
        {"Press", json::array({"/Root/Plain"}), "Counter.Press: argument 1: object /Root/Plain has no Button"},
        {"Press", json::array({nullptr}), "Counter.Press: argument 1: expected an object, got null"},
        {"Fail", json::array(), "Counter.Fail: failed: out of coins"},
        {"Nope", json::array(), "Counter has no operation \"Nope\""},
        {"Bump", json::array({1}), "Counter has no operation \"Bump\" (it is static: leave out the target)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        std::string error;
        EXPECT_FALSE(registry.Call(*counter, c.op, c.args, &resolve, nullptr, &error));
        EXPECT_EQ(error, c.error);
    }
    // None of the refused calls may have run in part: Add with [1, 2], for instance, must not have
    // added the 1.
    EXPECT_EQ(counter->coins, 0);
    EXPECT_THAT(counter->seen, IsEmpty());
}

// Preparing converts the arguments once, and the result can then be called many times. The object
// found for "/Root/A" may disappear between two calls, so each call has to check it again instead
// of using a stored pointer.
TEST_F(RegistryTest, PreparedCallsReportAGoneArgument) {
    const OperationInfo* press = registry.Find("Counter")->FindOperation("Press");
    ConvertContext ctx;
    ctx.resolve = &resolve;
    ConvertError convert;
    PreparedCall call = press->prepare(json::array({"/Root/A"}), ctx, convert);
    ASSERT_TRUE(call) << convert.message;
    std::string error;
    ASSERT_TRUE(call(static_cast<Component*>(counter), nullptr, &error)) << error;
    engine.Destroy(buttonA->object());
    engine.RunFrame(0);
    EXPECT_FALSE(call(static_cast<Component*>(counter), nullptr, &error));
    // A prepared call gives the bare reason; the "Counter.Press: " in front of it is seen only in
    // errors that come through registry.Call.
    EXPECT_EQ(error, "argument 1: the object is gone");
    // One entry only: the second call failed before Press was entered.
    EXPECT_THAT(counter->seen, ElementsAre("press A"));
}

TEST_F(RegistryTest, StaticMembersNeedNoTargetAndActOnTheEngineTheyAreGiven) {
    std::string error;
    // The number is followed through the test: 3 is stored and read as 30 through the property;
    // writing 70 stores 70 / 10 = 7; Bump by 2 makes it 9, which must still stand after the failed
    // writes and the work on the other engine.
    ASSERT_TRUE(registry.SetStatic(engine, "Counter", "instances", 3, nullptr, &error)) << error;
    json out;
    ASSERT_TRUE(registry.GetStatic(engine, "Counter", "instancesTimesTen", &out, &error)) << error;
    EXPECT_EQ(out, 30);
    ASSERT_TRUE(registry.SetStatic(engine, "Counter", "instancesTimesTen", 70, nullptr, &error)) << error;
    EXPECT_EQ(Counter::Static(engine).instances, 7);
    ASSERT_TRUE(registry.CallStatic(engine, "Counter", "Bump", json::array({2}), nullptr, &out, &error)) << error;
    EXPECT_EQ(out, 9);
    // Members that need no engine are reached the same way.
    ASSERT_TRUE(registry.GetStatic(engine, "Counter", "answer", &out, &error)) << error;
    EXPECT_EQ(out, 42);
    ASSERT_TRUE(registry.CallStatic(engine, "Counter", "Twice", json::array({4}), nullptr, &out, &error)) << error;
    EXPECT_EQ(out, 8);

    // Another engine keeps statics of its own.
    Engine other;
    // The same registry serves both engines; only the engine passed in decides whose numbers are
    // read, so this one starts at 0.
    ASSERT_TRUE(registry.GetStatic(other, "Counter", "instances", &out, &error)) << error;
    EXPECT_EQ(out, 0);
    ASSERT_TRUE(registry.CallStatic(other, "Counter", "Bump", json::array({1}), nullptr, &out, &error)) << error;
    EXPECT_EQ(Counter::Static(other).instances, 1);
    EXPECT_EQ(Counter::Static(engine).instances, 9);

    EXPECT_FALSE(registry.SetStatic(engine, "Counter", "instances", "x", nullptr, &error));
    EXPECT_EQ(error, "Counter.instances: expected integer, got string");
    EXPECT_EQ(Counter::Static(engine).instances, 9);
    // Static and ordinary members are looked up apart: "coins" exists on Counter but is not found
    // here, just as "instances" is not found through a target below.
    EXPECT_FALSE(registry.GetStatic(engine, "Counter", "coins", &out, &error));
    EXPECT_EQ(error, "Counter has no static field \"coins\"");
    EXPECT_FALSE(registry.GetStatic(engine, "Nobody", "x", &out, &error));
    EXPECT_EQ(error, "no component type \"Nobody\"");
    EXPECT_FALSE(registry.Get(*counter, "instances", &out, &error));
    EXPECT_EQ(error, "Counter has no field \"instances\" (it is static: leave out the target)");
}

TEST_F(RegistryTest, DerivedTypesInheritMembersAndLookupsFindTheMostDerivedType) {
    SceneObject& shapes = engine.CreateObject("Shapes");
    Shape& shape = shapes.AddComponent<Shape>();
    Square& square = shapes.AddComponent<Square>();
    RoundedSquare& rounded = shapes.AddComponent<RoundedSquare>();

    EXPECT_EQ(registry.TypeOf(shape), registry.Find("Shape"));
    EXPECT_EQ(registry.TypeOf(square), registry.Find("Square"));
    // RoundedSquare is not registered, so the nearest registered type above it answers.
    EXPECT_EQ(registry.TypeOf(rounded), registry.Find("Square"));
    EXPECT_TRUE(registry.Find("Square")->IsA(*registry.Find("Shape")));
    EXPECT_FALSE(registry.Find("Shape")->IsA(*registry.Find("Square")));

    std::string error;
    ASSERT_TRUE(registry.Set(rounded, "sides", 4, nullptr, &error)) << error;  // the base's field
    EXPECT_EQ(rounded.sides, 4);
    json name;
    ASSERT_TRUE(registry.Call(rounded, "Name", json::array(), nullptr, &name, &error)) << error;
    EXPECT_EQ(name, "square");  // the base's operation, dispatched virtually
    // Inheritance works in one direction only: a Shape does not gain the fields of Square.
    EXPECT_FALSE(registry.Set(shape, "side", 2, nullptr, &error));
    EXPECT_EQ(error, "Shape has no field \"side\"");

    // A base-type lookup on an object finds derived components too.
    EXPECT_EQ(registry.ComponentOf(shapes, *registry.Find("Square")), &square);
    // All three components on this object are Shapes; the expected answer is the one added first.
    EXPECT_EQ(registry.ComponentOf(shapes, *registry.Find("Shape")), &shape);
}

TEST_F(RegistryTest, ProblemsNameTypesUsedButNeverRegistered) {
    // A registry of its own, without the engine's types, so that the problems are exactly those
    // made here. Counter is added without members for the same reason: its fields would bring in
    // further types and change the count of four.
    Registry fresh;
    fresh.Add<Child>().Base<Orphan>().Field("loose", &Child::loose);
    fresh.Add<Twin>();
    // Adding Child a second time continues the same type and does not count as a name taken twice;
    // what is reported is the second "loose".
    fresh.Add<Child>().Field("loose", &Child::loose);
    fresh.Add<Counter>();
    const std::vector<std::string> problems = fresh.Problems();
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("field \"loose\" is declared twice")));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("\"Counter\" is taken by two types")));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("Orphan is used but never registered")));
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("Loose is used but never registered")));

    // Unregistered enumerations fail clearly instead of guessing.
    SceneObject& o = engine.CreateObject("O");
    Child& child = o.AddComponent<Child>();
    std::string error;
    // Registration problems do not stop the registry from being used, so the conversion itself
    // must refuse the unregistered enumeration.
    EXPECT_FALSE(fresh.Set(child, "loose", "A", nullptr, &error));
    EXPECT_EQ(error, "Child.loose: this enumeration is not registered");
}

TEST_F(RegistryTest, DelayedCallsByNameGoThroughTheRegistry) {
    registry.InstallOperationCaller(engine);
    // Capturing starts before any call is made, so the errors of the two calls without delay are
    // caught whenever they are logged.
    engine.log().StartCapture();
    // Due at 0.05 seconds: after the first frame 0.02 have passed and nothing may have run, after
    // the second 0.06 have, and it must have run exactly once.
    counter->Invoke("Ping", 0.05);
    counter->Invoke("Add", 0);    // needs an argument
    counter->Invoke("Pong", 0);   // no such operation
    engine.RunFrame(0.02);
    EXPECT_THAT(counter->seen, IsEmpty());
    engine.RunFrame(0.04);
    EXPECT_THAT(counter->seen, ElementsAre("ping"));
    std::vector<std::string> errors;
    for (const LogLine& line : engine.log().TakeCaptured())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    // A delayed call has no caller to return an error to, so failures go to the log, here expected
    // in the order the calls were made.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Counter.Add: takes 1 argument, got 0"),
                                    HasSubstr("Counter has no operation \"Pong\"")));
}

}  // namespace
}  // namespace engine
