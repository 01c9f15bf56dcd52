/*
 * Plays a script of JSON commands against a running game, one command a line, and answers each
 * with one line of JSON. Run reads the lines, HandleLine passes over blank and # lines, Handle
 * parses a command and finds its verb in kVerbs, and Write prints the Reply the verb's method
 * returns. Until boot succeeds the other verbs are refused, and once ended_ is set no further line
 * is read. Taps and keys are queued on the headless backend as input, while call, get and set act
 * at once. Engine log lines gather in log_ until the log verb hands them out.
 */
#include "app/driver/Session.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "app/driver/ObjectProperties.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/save/SaveDataManager.h"
#include "services/PlatformServices.h"
#include "engine/ui/TextInput.h"

namespace app {

namespace {

using nlohmann::json;

// Deep enough for any command a script writes (level records included), shallow enough that no line can exhaust the
// stack when its value is copied or destroyed.
constexpr size_t kCommandDepth = 32;

// Screens up to this many pixels a side; anything larger is a typing mistake, not a display.
constexpr int64_t kMaxScreenSide = 16384;

// Each break character becomes a space of its own, so "a\r\nb" comes out with two spaces and the
// length is unchanged.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Indent -1 keeps the value on one line, and the replace handler swaps bytes that are not UTF-8
// for the replacement character; the default handler would throw on them, and object names or log
// texts could then end the session.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Screen pixels and opacities to a thousandth: enough to tell any two places apart, and free of float noise.
double Round(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

// The rect is written as x, y, width, height. An image carries "sprite" and "fill", a text carries
// "text", so a script should look at "kind" before reading those. An alpha of 0.33333 goes out as
// 0.333.
json DrawnItem(const engine::RecordedItem& item) {
    const engine::Rect& r = item.placement.rect;
    json out = {{"kind", item.kind == engine::DrawItem::Kind::Image ? "image" : "text"},
                {"path", item.path()},
                {"rect", {Round(r.x), Round(r.y), Round(r.width), Round(r.height)}},
                {"alpha", Round(item.alpha())}};
    if (item.kind == engine::DrawItem::Kind::Image) {
        out["sprite"] = item.sprite;
        out["fill"] = Round(item.fill);
    } else {
        out["text"] = item.text;
    }
    return out;
}

}  // namespace

// Handle searches this table and also lists it, in this order, in the unknown verb message, so a
// new verb needs its row here and nothing more in the dispatch.
const Session::Verb Session::kVerbs[] = {
    {"boot", &Session::Boot},     {"frames", &Session::Frames}, {"tap", &Session::Tap},
    {"pointer", &Session::Pointer}, {"key", &Session::Key},     {"text", &Session::Text},
    {"focus", &Session::Focus},   {"pause", &Session::Pause},   {"quit", &Session::Quit},
    {"call", &Session::Call},     {"find", &Session::Find},     {"get", &Session::Get},
    {"set", &Session::Set},       {"record", &Session::Record}, {"prefs", &Session::Prefs},
    {"log", &Session::Log},       {"service", &Session::Service}, {"drawn", &Session::Drawn},
    {"screenshot", &Session::Screenshot},
};

// Called from the constructor's initialiser list, where backend_ needs a reference: a runtime
// without a headless backend throws here, before the constructor body has touched the log or the
// host.
engine::HeadlessBackend& Session::HeadlessOf(Runtime& runtime) {
    engine::HeadlessBackend* backend = runtime.headless();
    // A fault of the program that made the session, not of the script.
    if (!backend) throw std::invalid_argument("the driver plays a runtime on its own headless backend");
    return *backend;
}

Session::Session(Runtime& runtime, std::ostream& out, engine::sdl::OffscreenCanvas* canvas)
    : runtime_(runtime),
      backend_(HeadlessOf(runtime)),
      canvas_(canvas),
      out_(out),
      refs_(runtime.engine(), runtime.registry()) {
    // both_ has to be filled before Drawing() is asked for below, or the host would be given the
    // recorder alone and the canvas would stay blank.
    if (canvas_) both_.emplace(backend_.renderer(), *canvas_);
    runtime_.engine().log().StartCapture();
    runtime_.host().SetRenderer(&Drawing());
}

// With a canvas, frames go to the recorder and the canvas together, so drawn and screenshot
// describe the same frame; without one, the recorder alone takes them.
engine::Renderer& Session::Drawing() {
    if (both_) return *both_;
    return backend_.renderer();
}

Session::~Session() = default;

// Records the message on the command's fields first, so the reply is made by the same Error
// overload that reports a missing or mistyped field.
Session::Reply Session::Refuse(CommandFields& fields, std::string message) {
    fields.Fail(std::move(message));
    return Error(fields);
}

Session::Reply Session::Error(std::string message) {
    Reply reply;
    reply.ok = false;
    reply.error = OneLine(std::move(message));
    return reply;
}

// Ends at a quit, at the end of the input or at the first reply that could not be written. Only
// the last gives exit code 1: a refused command does not, so a caller has to read the replies to
// learn of it.
int Session::Run(std::istream& in) {
    std::string line;
    while (!ended_ && std::getline(in, line)) {
        HandleLine(line);
        if (outputFailed_) return 1;
    }
    return outputFailed_ ? 1 : 0;
}

// Answers whether the session goes on. Blank lines and # lines get no reply, so replies match
// commands in order but not line numbers of the script. The log is drained before the reply is
// written, so the lines a command caused are in log_ by the time its answer is seen.
bool Session::HandleLine(std::string_view line) {
    if (ended_) return false;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return true;
    Reply reply = Handle(line);
    DrainLog();
    Write(reply);
    return !ended_;
}

Session::Reply Session::Handle(std::string_view line) {
    std::string parseError;
    const std::optional<json> command = engine::ParseJson(line, kCommandDepth, &parseError);
    if (!command) return Error("not a JSON line: " + parseError);
    if (!command->is_object()) return Error("a command is a JSON object, not " + engine::Describe(*command));
    const auto verbField = command->find("do");
    if (verbField == command->end()) return Error("a command names its verb under \"do\"");
    if (!verbField->is_string()) return Error("\"do\" must be a verb name, not " + engine::Describe(*verbField));
    // A reference into the parsed command, which lives until this method returns; the fields and
    // the handler below use the same object.
    const std::string& verb = verbField->get_ref<const std::string&>();

    const Verb* found = nullptr;
    for (const Verb& v : kVerbs)
        if (v.name == verb) found = &v;
    if (!found) {
        std::string names;
        for (const Verb& v : kVerbs) names += (names.empty() ? "" : ", ") + std::string(v.name);
        return Error("unknown verb \"" + verb + "\" (verbs: " + names + ")");
    }
    if (!booted_ && found->name != "boot") return Error(verb + ": the session has not booted; boot must come first");

    CommandFields fields(*command, verb);
    Reply reply = (this->*found->handle)(fields);
    // A successful command may have made the game ask to quit, for example a call on a button's
    // method. Frames does this check itself after each frame and quit sets ended_, so both are
    // left out here by the second condition.
    if (reply.ok && !ended_) FinishQuitRequest(reply);
    return reply;
}

// True when the session is over. It takes both a quit that is still only requested and one the
// engine has already gone through, marks the reply with "quit": true and sets ended_, which stops
// Run after this reply is written.
bool Session::FinishQuitRequest(Reply& reply) {
    engine::Engine& engine = runtime_.engine();
    if (!engine.quitRequested() && !engine.hasQuit()) return false;
    engine.Quit();  // runs the quit notifications once
    reply.body["quit"] = true;
    ended_ = true;
    return true;
}

void Session::Write(const Reply& reply) {
    std::string text;
    if (reply.ok) {
        text = "{\"ok\":true";
        const std::string body = Dump(reply.body);
        // Splices the body's members in after "ok" by cutting off its outer braces: {"scene":1}
        // gives {"ok":true,"scene":1}. An empty body dumps as {}, two characters, and adds
        // nothing, not even the comma. The body must therefore be a JSON object.
        if (body.size() > 2) text += "," + body.substr(1, body.size() - 2);
        // Raw text is pasted in as it stands. Parsing it and dumping it again would sort the keys,
        // since nlohmann's json keeps objects ordered by key, and the record's own field order
        // would be lost.
        if (!reply.rawValue.empty()) text += ",\"value\":" + reply.rawValue;
        text += "}";
    } else {
        text = "{\"ok\":false,\"error\":" + Dump(json(reply.error)) + "}";
    }
    out_ << text << '\n';
    // Flushed after each reply, so a program that waits for the answer before sending its next
    // command is not left hanging; a failed write also shows in the stream state at once, and Run
    // then stops.
    out_.flush();
    if (!out_) outputFailed_ = true;
}

// Moves what the engine has captured to the end of log_ and then drops from the front, so the
// newest kMaxLogLines lines stay. The count of dropped ones is kept for the log verb to report.
void Session::DrainLog() {
    for (engine::LogLine& line : runtime_.engine().log().TakeCaptured()) log_.push_back(std::move(line));
    while (log_.size() > kMaxLogLines) {
        log_.pop_front();
        ++droppedLogLines_;
    }
}

// --- verbs -------------------------------------------------------------------------------------------------------

Session::Reply Session::Boot(CommandFields& f) {
    if (booted_) return Error("boot: the session has already booted");
    if (!f.OnlyThese({"scene", "screen", "levels", "prefs"})) return Error(f);

    // Everything the command says is read into a request first and the runtime is booted last.
    // booted_ is set only on success, so a script whose boot was refused may send another.
    engine::Engine& engine = runtime_.engine();
    int64_t scene = 1;
    // With three scenes this accepts 0 to 2. With none the upper bound would be -1, so max keeps
    // the range at 0 to 0, and a number refused then is blamed on the missing scenes instead of on
    // the index.
    if (!f.Integer("scene", scene, 0, std::max(0, engine.sceneCount() - 1))) {
        if (engine.sceneCount() == 0) return Error("boot: no scenes are known (is the assets folder right?)");
        return Error(f);
    }
    BootRequest request;
    request.scene = static_cast<int>(scene);
    if (std::optional<Reply> refused = ReadBootScreen(f, request)) return std::move(*refused);
    if (std::optional<Reply> refused = ReadBootLevels(f, request)) return std::move(*refused);
    if (std::optional<Reply> refused = ReadBootPrefs(f, request)) return std::move(*refused);
    std::string error;
    if (!runtime_.Boot(request, &error)) return Error("boot: " + error);
    booted_ = true;
    Reply reply;
    reply.body["scene"] = scene;
    return reply;
}

// Like the two readers after it, answers nullopt when boot can go on, whether the field was absent
// or taken, and a reply only when the field is refused.
std::optional<Session::Reply> Session::ReadBootScreen(CommandFields& f, BootRequest& request) {
    const json* s = f.Find("screen");
    if (!s) return std::nullopt;
    // Whole JSON numbers only: 1080 passes, while 1080.5, 0 and 16385 are refused. The upper limit
    // also makes the casts to int further down lossless.
    const auto side = [](const json& v) {
        return v.is_number_integer() && v.get<int64_t>() > 0 && v.get<int64_t>() <= kMaxScreenSide;
    };
    // The order of the tests matters: the array and its size are settled before elements 0 and 1
    // are touched.
    if (!s->is_array() || s->size() != 2 || !side((*s)[0]) || !side((*s)[1])) {
        f.Fail("screen", "[width, height] in whole pixels from 1 to 16384", *s);
        return Error(f);
    }
    request.screen = {static_cast<int>((*s)[0].get<int64_t>()), static_cast<int>((*s)[1].get<int64_t>())};
    return std::nullopt;
}

std::optional<Session::Reply> Session::ReadBootLevels(CommandFields& f, BootRequest& request) {
    const json* levels = nullptr;
    if (!f.Array("levels", levels)) return Error(f);
    if (!levels) return std::nullopt;
    // Checked here before the loader runs, so the message can give the index of the entry that is
    // not an object.
    for (size_t i = 0; i < levels->size(); ++i)
        if (!(*levels)[i].is_object())
            return Error("boot: levels[" + std::to_string(i) + "] must be a level record (an object), not " +
                         engine::Describe((*levels)[i]));
    // The same rules as the shipped catalogue: a script's levels are taken whole or refused whole.
    std::string error;
    request.levels = game::LoadCatalogueJson(*levels, "levels", &error, &runtime_.engine().log());
    if (!request.levels) return Error("boot: " + error);
    return std::nullopt;
}

std::optional<Session::Reply> Session::ReadBootPrefs(CommandFields& f, BootRequest& request) {
    const json* prefs = nullptr;
    if (!f.Object("prefs", prefs)) return Error(f);
    if (!prefs) return std::nullopt;
    // Every entry is checked before any is taken: a refused boot writes nothing.
    for (auto it = prefs->begin(); it != prefs->end(); ++it) {
        const json& v = it.value();
        if (!v.is_number_integer() && !v.is_string() && !(v.is_number_unsigned() && v.get<uint64_t>() <= INT64_MAX) &&
            !(v.is_number_float() && std::isfinite(v.get<double>())))
            return Error("boot: prefs \"" + it.key() + "\" must be an integer or a text, not " + engine::Describe(v));
    }
    // Keeps the kind of each value: "a" is stored as text, 0.5 as a double and 3 as a 64-bit
    // integer. The first loop has already ruled out other JSON types, so the last branch meets
    // numbers only.
    for (auto it = prefs->begin(); it != prefs->end(); ++it) {
        const json& v = it.value();
        engine::PreferenceValue value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_number_float())
            value = v.get<double>();
        else
            value = v.get<int64_t>();
        request.prefs.push_back({it.key(), std::move(value)});
    }
    return std::nullopt;
}

Session::Reply Session::Frames(CommandFields& f) {
    if (!f.OnlyThese({"n", "dt"})) return Error(f);
    int64_t n = 1;
    double dt = 1.0 / 60;
    // A day of frames at 60 a second is more than any script needs; the cap keeps a typo from hanging the run.
    if (!f.Integer("n", n, 0, 60 * 60 * 60 * 24) || !f.Number("dt", dt, 0, 3600)) return Error(f);

    engine::Engine& engine = runtime_.engine();
    engine::Host& host = runtime_.host();
    Reply reply;
    for (int64_t i = 0; i < n; ++i) {
        // Only the last frame of the batch can be looked at (drawn, screenshot), and drawing changes nothing in the
        // game, so only it is drawn: a long batch does not walk the canvases once a frame for nothing.
        host.SetRenderer(i + 1 == n ? &Drawing() : nullptr);
        // The clock moves before the frame runs, so the frame sees the new time; a dt of 0 runs a
        // frame in which no time passes.
        backend_.clock().Advance(dt);
        host.RunFrame();
        // Drained after each frame rather than once per batch, so a long batch of a chatty game
        // cannot pile up more than the cap allows.
        DrainLog();
        // The remaining frames are skipped after a quit. With n at 10 and a quit in the fourth
        // frame, that frame was run without a renderer, so nothing of it was drawn.
        if (FinishQuitRequest(reply)) break;
    }
    // A batch cut short by a quit leaves the host with no renderer; this puts back the one the
    // constructor set.
    host.SetRenderer(&Drawing());
    reply.body["time"] = engine.clock().time;
    reply.body["frame"] = engine.clock().frameCount;
    return reply;
}

// Null means failed holds the finished reply, which the caller must return as it is. A REF that
// ends on a component still answers the object that carries it, because the component part is not
// used here.
engine::SceneObject* Session::Target(CommandFields& f, const std::string& ref, Reply& failed) const {
    RefTarget target;
    std::string error;
    if (!refs_.Resolve(ref, target, &error)) {
        f.Fail(error);
        failed = Error(f);
        return nullptr;
    }
    return target.object;
}

// Null with failed filled in, for two different reasons: the type name is unknown, where the
// message is the resolver's, or the object has no such component, where the message is made here.
engine::Component* Session::ComponentOn(CommandFields& f, engine::SceneObject& object, const std::string& typeName,
                                        Reply& failed) const {
    std::string error;
    const engine::ComponentTypeInfo* type = refs_.Type(typeName, &error);
    engine::Component* component = type ? runtime_.registry().ComponentOf(object, *type) : nullptr;
    if (type && !component) error = object.path() + " has no " + typeName;
    if (!component) {
        f.Fail(error);
        failed = Error(f);
    }
    return component;
}

Session::Reply Session::Tap(CommandFields& f) {
    std::string ref;
    if (!f.OnlyThese({"target"}) || !f.String("target", ref, true)) return Error(f);
    Reply failed;
    engine::SceneObject* object = Target(f, ref, failed);
    if (!object) return failed;
    // Whether it lands (dispatcher enabled, object active) is decided at the next frame's input point, as for a finger.
    engine::InputEvent tap = engine::InputEvent::Of(engine::InputEvent::Kind::Tap);
    // The tap stays queued after this command returns, and the object may be destroyed before it
    // is handled; a handle can tell that, a plain pointer could not.
    tap.target = object->handle();
    backend_.input().Push(std::move(tap));
    return {};
}

Session::Reply Session::Text(CommandFields& f) {
    std::string ref, value;
    if (!f.OnlyThese({"target", "value"}) || !f.String("target", ref) || !f.String("value", value, true))
        return Error(f);
    if (!f.Has("target")) {
        // No field: the characters come from the keyboard's text input, as a player types them, in the next frame.
        engine::InputEvent typed = engine::InputEvent::Of(engine::InputEvent::Kind::Text);
        typed.text = std::move(value);
        backend_.input().Push(std::move(typed));
        return {};
    }
    // With a target the text goes into the field during this command, not through the input queue,
    // so a get sent next can already read the outcome.
    Reply failed;
    engine::SceneObject* object = Target(f, ref, failed);
    if (!object) return failed;
    auto* input = object->GetComponent<engine::TextInput>();
    if (!input) return Error("text: " + object->path() + " has no TextInput");
    // A player cannot type into a field that is hidden or switched off.
    if (!input->IsActiveAndEnabled()) return Error("text: the TextInput on " + object->path() + " is not active");
    if (!input->Type(std::move(value))) return Error("text: the TextInput on " + object->path() + " is not interactable");
    return {};
}

Session::Reply Session::Call(CommandFields& f) {
    std::string ref, typeName, method;
    const json* args = nullptr;
    if (!f.OnlyThese({"target", "component", "method", "args"}) || !f.String("target", ref) ||
        !f.String("component", typeName, true) || !f.String("method", method, true) || !f.Array("args", args))
        return Error(f);
    // One shared empty array stands in for absent args, so a call without them and one with [] are
    // the same from here on.
    static const json kNoArgs = json::array();
    if (!args) args = &kNoArgs;
    std::string error;
    // Resolved ahead of the target, so when both names are wrong the component type is the one
    // reported.
    const engine::ComponentTypeInfo* type = refs_.Type(typeName, &error);
    if (!type) return Refuse(f, error);

    engine::Registry& registry = runtime_.registry();
    json result;
    const engine::OperationInfo* op = nullptr;
    if (f.Has("target")) {
        Reply failed;
        engine::SceneObject* object = Target(f, ref, failed);
        if (!object) return failed;
        engine::Component* component = ComponentOn(f, *object, typeName, failed);
        if (!component) return failed;
        // The component's own type may be derived from the one named, with operations of its own.
        const engine::ComponentTypeInfo* actual = registry.TypeOf(*component);
        // Looked up before the call, as the method may destroy its own component; after the call
        // only op, which belongs to the type, is read.
        op = (actual ? actual : type)->FindOperation(method);
        if (!registry.Call(*component, method, *args, &refs_.objectResolver(), &result, &error))
            return Refuse(f, error);
    } else {
        op = type->FindStaticOperation(method);
        if (!registry.CallStatic(runtime_.engine(), typeName, method, *args, &refs_.objectResolver(), &result, &error))
            return Refuse(f, error);
    }
    Reply reply;
    // A method that returns nothing gets a reply without "value", which lets a script tell it from
    // one that returned null.
    if (op && op->returnsValue) reply.body["value"] = std::move(result);
    return reply;
}

Session::Reply Session::Find(CommandFields& f) {
    std::string typeName;
    if (!f.OnlyThese({"component"}) || !f.String("component", typeName, true)) return Error(f);
    std::string error;
    const engine::ComponentTypeInfo* type = refs_.Type(typeName, &error);
    if (!type) return Refuse(f, error);
    Reply reply;
    // Made an array straight away, so finding nothing answers [] and not null.
    json& paths = reply.body["value"] = json::array();
    refs_.ForEachObject([&](engine::SceneObject& object) {
        // Stops at the first match, so an object with two such components is listed once; that is
        // why this walks objects instead of using ForEachComponent. Inactive objects are included,
        // and two objects with the same path give it twice.
        for (const auto& c : object.components()) {
            if (!c->IsDestroyed() && type->isInstance && type->isInstance(*c)) {
                paths.push_back(object.path());
                break;
            }
        }
        return true;
    });
    return reply;
}

// The fields given choose what is read: a target alone reads a property of the object, a target
// with a component reads that component's field, a component alone reads a static member, and
// neither is refused.
Session::Reply Session::Get(CommandFields& f) {
    std::string ref, typeName, field;
    if (!f.OnlyThese({"target", "component", "field"}) || !f.String("target", ref) || !f.String("component", typeName) ||
        !f.String("field", field, true))
        return Error(f);
    Reply reply, failed;
    std::string error;
    json value;
    if (f.Has("target")) {
        engine::SceneObject* object = Target(f, ref, failed);
        if (!object) return failed;
        if (!f.Has("component")) {
            if (!GetObjectProperty(*object, field, &value, &error)) return Refuse(f, error);
        } else {
            engine::Component* component = ComponentOn(f, *object, typeName, failed);
            if (!component) return failed;
            if (!runtime_.registry().Get(*component, field, &value, &error)) return Refuse(f, error);
        }
    } else {
        if (!f.Has("component")) return Refuse(f, "needs a \"target\", a \"component\" (for a static member), or both");
        if (!refs_.Type(typeName, &error) ||
            !runtime_.registry().GetStatic(runtime_.engine(), typeName, field, &value, &error))
            return Refuse(f, error);
    }
    reply.body["value"] = std::move(value);
    return reply;
}

// Picks its destination from target and component by the same four cases as Get. Success answers a
// bare ok without the stored value, so a script that wants to see it has to send a get.
Session::Reply Session::Set(CommandFields& f) {
    std::string ref, typeName, field;
    if (!f.OnlyThese({"target", "component", "field", "value"}) || !f.String("target", ref) ||
        !f.String("component", typeName) || !f.String("field", field, true))
        return Error(f);
    // Taken as raw JSON because the type it must have depends on the field; the registry or
    // SetObjectProperty judges it. For component fields and statics the object resolver goes
    // along, so a text in the value can name a scene object.
    const json* value = f.Find("value");
    if (!value) return Refuse(f, "missing \"value\"");
    Reply failed;
    std::string error;
    if (f.Has("target")) {
        engine::SceneObject* object = Target(f, ref, failed);
        if (!object) return failed;
        if (!f.Has("component")) {
            if (!SetObjectProperty(*object, field, *value, &error)) return Refuse(f, error);
        } else {
            engine::Component* component = ComponentOn(f, *object, typeName, failed);
            if (!component) return failed;
            if (!runtime_.registry().Set(*component, field, *value, &refs_.objectResolver(), &error))
                return Refuse(f, error);
        }
    } else {
        if (!f.Has("component")) return Refuse(f, "needs a \"target\", a \"component\" (for a static member), or both");
        if (!refs_.Type(typeName, &error) ||
            !runtime_.registry().SetStatic(runtime_.engine(), typeName, field, *value, &refs_.objectResolver(), &error))
            return Refuse(f, error);
    }
    return {};
}

Session::Reply Session::Pointer(CommandFields& f) {
    bool down = false;
    if (!f.OnlyThese({"down"}) || !f.Bool("down", down, true)) return Error(f);
    // A finger held with no place on the screen: no click comes of it.
    engine::InputEvent event = engine::InputEvent::Of(down ? engine::InputEvent::Kind::PointerDown
                                                           : engine::InputEvent::Kind::PointerUp);
    event.positioned = false;
    backend_.input().Push(std::move(event));
    return {};
}

Session::Reply Session::Key(CommandFields& f) {
    std::string key;
    if (!f.OnlyThese({"key"}) || !f.String("key", key, true)) return Error(f);
    const engine::Key code = engine::KeyFromName(key);
    if (code == engine::Key::Unknown) {
        std::string names;
        // One-letter names are left out, as the message sums them up in its "A to Z, 0 to 9".
        for (std::string_view name : engine::KeyNames())
            if (name.size() > 1) names += (names.empty() ? "" : ", ") + std::string(name);
        return Error("key: unknown key \"" + key + "\" (keys: " + names + ", A to Z, 0 to 9)");
    }
    // Press and release are queued together, press first, so this verb cannot hold a key down
    // across frames.
    backend_.input().Push(engine::InputEvent::OfKey(engine::InputEvent::Kind::KeyDown, code));
    backend_.input().Push(engine::InputEvent::OfKey(engine::InputEvent::Kind::KeyUp, code));
    return {};
}

Session::Reply Session::Focus(CommandFields& f) {
    bool value = true;
    if (!f.OnlyThese({"value"}) || !f.Bool("value", value, true)) return Error(f);
    WindowEvent(value ? engine::InputEvent::Kind::FocusGained : engine::InputEvent::Kind::FocusLost);
    return {};
}

Session::Reply Session::Pause(CommandFields& f) {
    bool value = true;
    if (!f.OnlyThese({"value"}) || !f.Bool("value", value, true)) return Error(f);
    // Pausing is played as minimising the window: true minimises and false restores. Like focus,
    // it is pumped within the command and needs no frame.
    WindowEvent(value ? engine::InputEvent::Kind::Minimised : engine::InputEvent::Kind::Restored);
    return {};
}

Session::Reply Session::Quit(CommandFields& f) {
    if (!f.OnlyThese({})) return Error(f);
    WindowEvent(engine::InputEvent::Kind::QuitRequested);
    // Set here, so Handle skips FinishQuitRequest and the reply is a plain ok without the "quit"
    // field that a quit begun by the game carries.
    ended_ = true;
    return {};
}

// Pushes onto the same queue that taps and keys use and then pumps the host's input without
// running a frame.
void Session::WindowEvent(engine::InputEvent::Kind kind) {
    // Now, as the window's own events arrive between frames.
    backend_.input().Push(engine::InputEvent::Of(kind));
    runtime_.host().PumpInput();
}

Session::Reply Session::Record(CommandFields& f) {
    if (!f.OnlyThese({})) return Error(f);
    game::SaveDataManager* manager = game::SaveDataManager::Instance(runtime_.engine());
    if (!manager) return Error("record: no SaveDataManager exists (the scene has none, or it is gone)");
    // Exactly the text saving writes (fields in declaration order), checked to be JSON before it goes out whole.
    std::string text = engine::ToJsonText(manager->SaveData());
    std::string error;
    // The parsed value is thrown away; only its success counts. Write pastes this text into the
    // reply unescaped, so broken JSON here would spoil the whole reply line.
    if (!engine::ParseJson(text, engine::kDefaultJsonDepth, &error))
        return Error("record: the saved state does not write as JSON: " + error);
    Reply reply;
    reply.rawValue = std::move(text);
    return reply;
}

Session::Reply Session::Service(CommandFields& f) {
    std::string name, action;
    // No OnlyThese here, unlike the other verbs: an action may have fields of its own, and the
    // whole command is passed to Act for it to read them.
    if (!f.String("name", name, true) || !f.String("action", action, true)) return Error(f);
    services::PlatformServices& platform = runtime_.services();
    services::ScriptedService* service = platform.Double(name);
    if (!service) {
        // Double answers null in two situations, and the list of names tells them apart: empty
        // means no service here can be scripted, otherwise the name was wrong and the message
        // lists the right ones.
        const std::vector<std::string_view> doubles = platform.doubleNames();
        if (doubles.empty()) return Error("service: this session runs the desktop services, which take no script");
        std::string names;
        for (std::string_view n : doubles) names += (names.empty() ? "" : ", ") + std::string(n);
        return Error("service: unknown service \"" + name + "\" (services: " + names + ")");
    }
    Reply reply;
    std::string error;
    json value;
    if (!service->Act(action, f.command(), &value, &error)) return Error("service: " + error);
    // Always present on success: an action that leaves value untouched answers null.
    reply.body["value"] = std::move(value);
    return reply;
}

Session::Reply Session::Drawn(CommandFields& f) {
    if (!f.OnlyThese({})) return Error(f);
    Reply reply;
    json& items = reply.body["value"] = json::array();
    // Reads what the recorder holds from the last frame that was drawn, in recorded order. It
    // works without a canvas, unlike screenshot.
    const engine::RecordingRenderer& frame = backend_.renderer();
    for (size_t i = 0; i < frame.size(); ++i) items.push_back(DrawnItem(frame.at(i)));
    return reply;
}

Session::Reply Session::Screenshot(CommandFields& f) {
    std::string path;
    if (!f.OnlyThese({"path"}) || !f.String("path", path, true)) return Error(f);
    // The canvas exists only when the session was built with one, so this is settled before the
    // path is looked at.
    if (!canvas_)
        return Refuse(f, "nothing is drawn to pixels: drawing needs --render (drawn lists what the last frame drew)");
    if (path.empty()) return Refuse(f, "path is empty");
    std::string error;
    if (!canvas_->SavePng(path, &error)) return Refuse(f, error);
    return Reply{};
}

Session::Reply Session::Prefs(CommandFields& f) {
    if (!f.OnlyThese({})) return Error(f);
    Reply reply;
    json& value = reply.body["value"] = json::object();
    // Visiting the variant stores each value under its own type, so numbers stay JSON numbers and
    // texts stay strings.
    for (const auto& entry : runtime_.store().Entries())
        std::visit([&](const auto& v) { value[entry.key] = v; }, entry.value);
    return reply;
}

Session::Reply Session::Log(CommandFields& f) {
    if (!f.OnlyThese({})) return Error(f);
    // Fetches what was captured since the last drain, so the answer is complete up to this
    // command.
    DrainLog();
    Reply reply;
    json& lines = reply.body["value"] = json::array();
    // Goes first because the dropped lines are older than all those that follow.
    if (droppedLogLines_ > 0)
        lines.push_back({{"level", "info"},
                         {"text", std::to_string(droppedLogLines_) + " earlier log lines were dropped unread"}});
    for (const engine::LogLine& line : log_)
        lines.push_back({{"level", line.level == engine::LogLevel::Error ? "error" : "info"}, {"text", line.text}});
    // Each line is handed out once: the list and the dropped count start afresh, and the next log
    // command shows only what came later.
    log_.clear();
    droppedLogLines_ = 0;
    return reply;
}

}  // namespace app
