#pragma once
// The build's values for the store and the adverts, read from the settings' "advertising" and "store" sections:
//
//   "advertising": {"android": {"app": ..., "banner": ..., "interstitial": ..., "rewarded": ...}, "ios": {...}},
//   "store": {"pageAddress": "https://...", "sandbox": false, "sandboxPrices": {"1k": "0.99$", ...}}
//
// Every value is optional: a missing or wrong one keeps its safe default (no identifier, no store page, no sandbox
// store) and is told in one line of `notes`, naming the file and the key, for the log.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

struct AdvertIds {
    std::string app;
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

struct StoreSettings {
    AdvertIds android;
    AdvertIds ios;
    std::string pageAddress;  // the game's page in the app store, opened to rate it
    bool sandbox = false;     // purchases go to the desktop's sandbox store
    // The sandbox store's price text of each product it sells (a store's catalogue holds the prices, not the game).
    std::map<std::string, std::string, std::less<>> sandboxPrices;

    // `document` is ServiceSettings::document; `label` names the file in the notes.
    static StoreSettings Read(const nlohmann::json& document, std::string_view label, std::vector<std::string>* notes);
};

}  // namespace services
