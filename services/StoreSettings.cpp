/*
 * Reads the advert identifiers and store values out of the settings document without ever failing
 * as a whole. Read walks the advertising and store sections through two helpers: Section finds an
 * object and Value finds and checks one value, and both return null after adding a note. Callers
 * copy a value only when the pointer is not null, so whatever is missing or wrong keeps the
 * default it had in a fresh StoreSettings. The text passed along as where grows with each level
 * and becomes the start of the note.
 */
#include "services/StoreSettings.h"

#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonFields.h"
#include "services/address/AddressOpener.h"

namespace services {

namespace {

using engine::JsonField;
using engine::JsonType;
using nlohmann::json;

// Pairs a key with the AdvertIds member it fills, so both platforms are read by the same loop.
struct IdKey {
    std::string_view name;
    std::string AdvertIds::*value;
};
constexpr IdKey kIdKeys[] = {{"app", &AdvertIds::app},
                             {"banner", &AdvertIds::banner},
                             {"interstitial", &AdvertIds::interstitial},
                             {"rewarded", &AdvertIds::rewarded}};

// Uses the test that the system address opener applies before opening, so a page address accepted
// here is not refused there for its form.
std::string WebAddress(const json& value) {
    return AddressOpener::IsWebAddress(value.get_ref<const std::string&>()) ? std::string() : "an http or https address";
}

// The object `name` of `parent`, or null with a note when it is missing or not an object.
const json* Section(const json& parent, std::string_view name, const std::string& where, std::string_view outcome,
                    std::vector<std::string>* notes) {
    const auto it = parent.find(std::string(name));
    // Points into parent, so the result must not outlive the document.
    if (it != parent.end() && it->is_object()) return &*it;
    // A null notes is allowed and only silences the messages; the result is the same.
    if (notes)
        notes->push_back(where + std::string(name) + ": " +
                         (it == parent.end() ? std::string("missing") : engine::MustBe("an object", *it)) + "; " +
                         std::string(outcome));
    return nullptr;
}

// One value of a section, checked; false (and a note) when it is missing or wrong.
const json* Value(const json& section, const JsonField& field, const std::string& where, std::string_view outcome,
                  std::vector<std::string>* notes) {
    const auto it = section.find(std::string(field.name));
    // Absence counts as a problem here, so callers with an optional key ask contains() before
    // calling.
    const std::string problem =
        it == section.end() ? engine::MissingFieldProblem(field.name) : engine::CheckJsonValue(field, *it);
    if (problem.empty()) return &*it;
    if (notes) notes->push_back(where + problem + "; " + std::string(outcome));
    return nullptr;
}

AdvertIds ReadIds(const json& advertising, std::string_view platform, const std::string& where,
                  std::vector<std::string>* notes) {
    AdvertIds ids;
    const json* section = Section(advertising, platform, where, "that platform has no advert identifiers", notes);
    // One note covers the whole platform, instead of four more for its identifiers.
    if (!section) return ids;
    // For example "settings.json: advertising: android: ", to which Value adds the problem and the
    // outcome.
    const std::string inner = where + std::string(platform) + ": ";
    // A bad identifier leaves just its own member empty; the others are still read.
    for (const IdKey& key : kIdKeys) {
        const JsonField field{.name = key.name, .type = JsonType::String, .required = true, .nonEmpty = true};
        if (const json* value = Value(*section, field, inner, "that advert is not requested", notes))
            ids.*key.value = value->get<std::string>();
    }
    return ids;
}

}  // namespace

StoreSettings StoreSettings::Read(const json& document, std::string_view label, std::vector<std::string>* notes) {
    StoreSettings settings;
    const std::string where = std::string(label) + ": ";
    if (const json* advertising = Section(document, "advertising", where, "no adverts are requested", notes)) {
        settings.android = ReadIds(*advertising, "android", where + "advertising: ", notes);
        settings.ios = ReadIds(*advertising, "ios", where + "advertising: ", notes);
    }
    if (const json* store = Section(document, "store", where, "there is no store page and no sandbox store", notes)) {
        // No nonEmpty is needed, as WebAddress already refuses an empty string.
        const JsonField page{.name = "pageAddress", .type = JsonType::String, .required = true, .rule = WebAddress};
        if (const json* value = Value(*store, page, where + "store: ", "rating opens no page", notes))
            settings.pageAddress = value->get<std::string>();
        // An absent switch is simply off; only a wrong one is worth a note.
        if (store->contains("sandbox")) {
            const JsonField sandbox{.name = "sandbox", .type = JsonType::Boolean};
            if (const json* value = Value(*store, sandbox, where + "store: ", "the sandbox store is off", notes))
                settings.sandbox = value->get<bool>();
        }
        // Like the switch, an absent price table is no problem and leaves the map empty without a
        // note.
        if (store->contains("sandboxPrices")) {
            const JsonField prices{.name = "sandboxPrices", .type = JsonType::Object};
            if (const json* table = Value(*store, prices, where + "store: ", "the sandbox store shows no prices", notes))
                for (const auto& [product, price] : table->items()) {
                    // The product names are free, so the check is built for each entry from its
                    // own key.
                    const JsonField one{.name = product, .type = JsonType::String, .nonEmpty = true};
                    // The key was just listed by the table, so only a value that is not a string
                    // or is empty can fail. That product is left out of the map and the rest are
                    // kept.
                    if (const json* text = Value(*table, one, where + "store: sandboxPrices: ", "it shows no price", notes))
                        settings.sandboxPrices.emplace(product, text->get<std::string>());
                }
        }
    }
    return settings;
}

}  // namespace services
