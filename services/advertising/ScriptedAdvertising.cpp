/*
 * Plays an advertising network whose answers come from a script. The game's calls are recorded and
 * change the slots' flags, but the listener hears nothing until a script action arrives through
 * OnAction. Load marks a slot pending, the "load" action settles it as loaded or failed, and Show
 * then uses up a loaded full-screen advert. The "reward" and "close" actions go straight to the
 * listener without looking at the slots.
 */
#include "services/advertising/ScriptedAdvertising.h"

#include <optional>

namespace services {

namespace {

using engine::JsonType;
using nlohmann::json;

constexpr AdvertKind kKinds[] = {AdvertKind::Banner, AdvertKind::Interstitial, AdvertKind::Rewarded};

// A name that fits no kind gives nullopt, which the actions turn into a refusal.
std::optional<AdvertKind> KindNamed(const json& name) {
    for (AdvertKind kind : kKinds)
        if (name == AdvertKindName(kind)) return kind;
    return std::nullopt;
}

}  // namespace

void ScriptedAdvertising::Initialize(std::string_view app) { RecordCall({{"call", "initialize"}, {"app", app}}); }

void ScriptedAdvertising::Load(AdvertKind kind, std::string_view unit, BannerPosition position) {
    RecordCall({{"call", "load"}, {"kind", AdvertKindName(kind)}, {"unit", unit}});
    AdvertSlot& slot = Slot(kind);
    slot.loadPending = true;
    // What the slot held is gone at once, so IsLoaded answers false until the script finishes the
    // new load. A banner also has to be shown again.
    slot.loaded = false;
    if (kind == AdvertKind::Banner) {
        slot.visible = false;
        bannerPosition_ = position;
    }
}

void ScriptedAdvertising::Show(AdvertKind kind) {
    RecordCall({{"call", "show"}, {"kind", AdvertKindName(kind)}});
    AdvertSlot& slot = Slot(kind);
    if (kind == AdvertKind::Banner) {
        slot.visible = true;
        return;
    }
    // The call is already recorded, but only a loaded advert counts: one load followed by two
    // shows leaves `shows` at 1.
    if (!slot.loaded) return;
    ++slot.shows;
    slot.loaded = false;  // a full-screen advert plays once
}

void ScriptedAdvertising::Hide(AdvertKind kind) {
    RecordCall({{"call", "hide"}, {"kind", AdvertKindName(kind)}});
    Slot(kind).visible = false;
}

bool ScriptedAdvertising::OnAction(std::string_view action, const json& command, json* value, std::string* error) {
    const engine::JsonField kind{.name = "kind", .type = JsonType::String, .required = true,
                                 .expected = "banner, interstitial or rewarded"};
    // Runs only when called, because at() throws if "kind" is absent; call it after
    // CheckActionFields has accepted the command.
    auto kindOf = [&]() { return KindNamed(command.at("kind")); };
    if (action == "load") {
        if (!CheckActionFields(command, action, {kind, {.name = "ok", .type = JsonType::Boolean}}, error))
            return false;
        const std::optional<AdvertKind> which = kindOf();
        if (!which) return Refuse(action, "\"kind\" must be banner, interstitial or rewarded", error);
        AdvertSlot& slot = Slot(*which);
        // One Load can be finished once; a second "load" action for the same kind is refused until
        // the game asks again.
        if (!slot.loadPending) return Refuse(action, "no " + std::string(AdvertKindName(*which)) + " load is pending", error);
        // A script that leaves out "ok" means success.
        const bool ok = command.value("ok", true);
        // The slot is settled before the listener is told, so a listener that calls IsLoaded sees
        // the result, and one that calls Load again from inside the report keeps its new pending
        // load.
        slot.loadPending = false;
        slot.loaded = ok;
        if (value) *value = nullptr;
        if (listener_) listener_->OnAdvertLoaded(*which, ok);
        return true;
    }
    if (action == "reward") {
        if (!CheckActionFields(command, action, {}, error)) return false;
        if (value) *value = nullptr;
        if (listener_) listener_->OnRewardEarned();
        return true;
    }
    if (action == "close") {
        if (!CheckActionFields(command, action, {kind}, error)) return false;
        const std::optional<AdvertKind> which = kindOf();
        if (!which) return Refuse(action, "\"kind\" must be banner, interstitial or rewarded", error);
        if (value) *value = nullptr;
        if (listener_) listener_->OnAdvertClosed(*which);
        return true;
    }
    if (action == "state") {
        if (!CheckActionFields(command, action, {}, error)) return false;
        const AdvertSlot& banner = Slot(AdvertKind::Banner);
        const AdvertSlot& interstitial = Slot(AdvertKind::Interstitial);
        const AdvertSlot& rewarded = Slot(AdvertKind::Rewarded);
        if (value)
            *value = {{"banner", {{"loaded", banner.loaded}, {"visible", banner.visible},
                                  {"position", BannerPositionName(bannerPosition_)}}},
                      {"interstitial", {{"loaded", interstitial.loaded}, {"shows", interstitial.shows}}},
                      {"rewarded", {{"loaded", rewarded.loaded}, {"shows", rewarded.shows}}}};
        return true;
    }
    // Action names not handled above are left to the base class.
    return ScriptedService::OnAction(action, command, value, error);
}

}  // namespace services
