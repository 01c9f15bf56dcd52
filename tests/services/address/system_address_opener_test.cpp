/*
 * Checks what a caller gets when an address or a settings value cannot be used: a refusal or a
 * default, with a line of text that says why. The opener tests catch that text with a lambda that
 * fills a local vector, and the settings test reads it from the vector it passes in. The tests
 * share only the process environment, where one of them swaps PATH and puts it back.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "services/StoreSettings.h"
#include "services/address/SystemAddressOpener.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

TEST(AddressOpener, OpensOnlyWebAddressesAndRefusesTheRestInOneLine) {
    struct Case {
        const char* address;
        bool web;
    };
    // A good scheme is not enough: an address without a host, or with a space or line break in it,
    // must be refused too.
    const Case cases[] = {{"https://example.org/kalimor", true}, {"http://example.org", true},
                          {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
                          {"https://", false},                   {"https:///path", false},
                          {"https://a b", false},                {"https://a\n-x", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(AddressOpener::IsWebAddress(c.address), c.web) << c.address;

    std::vector<std::string> lines;
    SystemAddressOpener opener([&](std::string line) { lines.push_back(std::move(line)); });
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "address opener: refused \"file:///etc/passwd\": only http and https addresses are opened");
}

TEST(AddressOpener, AMachineWithoutAnOpenerSaysSoAndTheOpenFails) {
    // No xdg-open on the search path: the game must hear that nothing opened, not believe the page is up.
    const engine::TempFolder empty = ::test::NewTempFolder("kalimor-no-opener-");
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the text that getenv points to.
    const std::string saved = path ? path : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    std::vector<std::string> lines;
    SystemAddressOpener opener([&](std::string line) { lines.push_back(std::move(line)); });
    const bool opened = opener.Open("https://example.org/kalimor");
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    // PATH is already restored, so a failed ASSERT can leave the test here without handing later
    // tests an empty search path.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "address opener: cannot open https://example.org/kalimor: xdg-open is not installed");
}

TEST(StoreSettings, AMissingOrWrongValueKeepsItsSafeDefaultWithOneNote) {
    const auto document = nlohmann::json::parse(R"({
        "advertising": {"android": {"app": "a", "banner": "b", "interstitial": 3, "rewarded": "r"}},
        "store": {"pageAddress": "ftp://store", "sandbox": "yes"}})");
    std::vector<std::string> notes;
    const StoreSettings settings = StoreSettings::Read(document, "settings.json", &notes);
    EXPECT_EQ(settings.android.app, "a");
    EXPECT_EQ(settings.android.interstitial, "");
    EXPECT_EQ(settings.pageAddress, "");
    EXPECT_FALSE(settings.sandbox);
    ASSERT_EQ(notes.size(), 4u);  // interstitial, ios, pageAddress, sandbox
    // rfind with position 0 can match only at the start, so a result of 0 means the note begins
    // with this text.
    EXPECT_EQ(notes[0].rfind("settings.json: advertising: android: ", 0), 0u) << notes[0];
    EXPECT_NE(notes[1].find("ios: missing"), std::string::npos) << notes[1];
}

}  // namespace
}  // namespace services
