// The remote doubles: each request waits for the script's answer, an answer with nothing pending is refused and
// changes nothing, and "embedded" answers come from the shipped sponsor folder through the real local services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/PlatformServices.h"
#include "services/remote/ScriptedDatabase.h"
#include "services/remote/ScriptedStorage.h"
#include "services/remote/ScriptedWebFetch.h"
#include "tests/support/ShippedAssets.h"

namespace services {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Runs one action as the driver would; the error when it was refused, "" when it was taken.
std::string Act(ScriptedService& service, json command) {
    // The command was passed by value, so the fields added here do not reach the caller's JSON.
    command["do"] = "service";
    command["name"] = service.serviceName();
    std::string error;
    json value;
    // The returned value is dropped, as these tests look only at the error. at() throws when a
    // test leaves out "action".
    service.Act(command.at("action").get<std::string>(), command, &value, &error);
    return error;
}

// The scripted set over the shipped settings, whose remote roots are the embedded sponsor folder.
struct WithEmbeddedData {
    // Static, because it runs as the initializer of the first member, before the rest of the
    // object exists.
    static std::unique_ptr<PlatformServices> Make() {
        std::string error;
        const std::optional<ServiceSettings> settings = ServiceSettings::Load(
            test::ShippedAssets() / "config" / "settings.json", test::ShippedAssets() / "no-overrides.json", &error);
        // ASSERT cannot be used in a function that returns a value, so the test goes on after a
        // failed load. The check in the next statement keeps it from dereferencing an empty
        // optional.
        EXPECT_TRUE(settings) << error;
        return PlatformServices::Scripted(settings ? &*settings : nullptr);
    }
    // Must stay the first member: members are initialized in the order of declaration, and the
    // references below point into the services it owns.
    std::unique_ptr<PlatformServices> platform = Make();
    // A dynamic_cast to a reference throws std::bad_cast when the object is of another type, so a
    // set without the scripted doubles fails at once.
    ScriptedDatabase& db = dynamic_cast<ScriptedDatabase&>(platform->remoteDatabase());
    ScriptedStorage& storage = dynamic_cast<ScriptedStorage&>(platform->fileStorage());
    ScriptedWebFetch& http = dynamic_cast<ScriptedWebFetch&>(platform->webFetch());
};

TEST(ScriptedRemote, RequestsWaitForTheScriptsAnswerByKey) {
    WithEmbeddedData services;
    // The names bind by position, not by name, so they must follow the order of the members, and a
    // new member needs a name here too.
    auto& [platform, db, storage, http] = services;

    auto read = db.ReadRootKeys();
    EXPECT_FALSE(read->Poll());
    EXPECT_EQ(Act(db, {{"action", "answer"}, {"keys", {"b", "a"}}}), "");
    // The keys come back in the order the script gave them, not sorted.
    EXPECT_EQ(read->Poll()->keys, (std::vector<std::string>{"b", "a"}));
    // The only read was answered above, so this answer has nothing to go to and is refused.
    EXPECT_EQ(Act(db, {{"action", "answer"}, {"fail", true}}), "db answer: no read of the database is pending");

    auto first = storage.RequestDownloadAddress("a.png");
    auto second = storage.RequestDownloadAddress("b.png");
    // Answers the later request first: the file name picks the request, and the earlier one must
    // stay pending.
    EXPECT_EQ(Act(storage, {{"action", "answer"}, {"file", "b.png"}, {"url", "https://x/b"}}), "");
    EXPECT_FALSE(first->Poll());
    EXPECT_EQ(second->Poll()->url, "https://x/b");
    EXPECT_EQ(Act(storage, {{"action", "answer"}, {"file", "a.png"}, {"fail", true}}), "");
    EXPECT_THAT(first->Poll()->error, HasSubstr("failed"));

    auto small = http.Get("https://x/b", 10);
    // The body has 11 bytes and the fetch allows 10. The script's action is still taken, and the
    // error reaches the one who polls the fetch.
    EXPECT_EQ(Act(http, {{"action", "respond"}, {"url", "https://x/b"}, {"body", std::string(11, 'x')}}), "");
    EXPECT_EQ(small->Poll()->error, "the answer is larger than 10 bytes");  // as the real fetch
    auto picture = http.Get("https://x/c", 1 << 20);
    EXPECT_EQ(Act(http, {{"action", "respond"}, {"image", {3, 2}}}), "");  // no url: the oldest pending fetch
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the check skips one
    // byte.
    EXPECT_EQ(picture->Poll()->body.substr(1, 3), "PNG");

    // Only the request is in the list of calls; the script's answers, taken or refused, are not.
    EXPECT_EQ(db.TakeCalls(), std::vector<json>{json({{"call", "read"}, {"path", "/"}})});
}

TEST(ScriptedRemote, EmbeddedAnswersComeFromTheShippedFolder) {
    WithEmbeddedData services;
    auto& [platform, db, storage, http] = services;
    auto read = db.ReadRootKeys();
    EXPECT_EQ(Act(db, {{"action", "answer"}, {"embedded", true}}), "");
    EXPECT_EQ(read->Poll()->keys, std::vector<std::string>{"kalimor2026"});
    auto address = storage.RequestDownloadAddress("kalimor2026.png");
    EXPECT_EQ(Act(storage, {{"action", "answer"}, {"file", "kalimor2026.png"}, {"embedded", true}}), "");
    // The address from the storage answer is passed on to the fetch, so the two embedded answers
    // have to fit together.
    const std::string url = address->Poll()->url;
    EXPECT_THAT(url, HasSubstr("sponsors/storage/kalimor2026.png"));
    auto fetch = http.Get(url, 1 << 20);
    EXPECT_EQ(Act(http, {{"action", "respond"}, {"embedded", true}}), "");
    EXPECT_EQ(fetch->Poll()->status, 200);
}

TEST(ScriptedRemote, AWrongActionIsRefusedWithOneLine) {
    ScriptedDatabase db;  // no embedded data
    // No fetch is ever started on this one, yet the "damage" cases expect a message about damage,
    // so a command's fields must be checked before a pending fetch is looked for.
    ScriptedWebFetch http;
    // Left pending through all the cases, so a refused answer that still got through would show at
    // the end.
    auto read = db.ReadRootKeys();
    // The actions run in the order listed while the array is built, before the loop compares
    // anything. The first half is a std::string so that it keeps the text Act returned.
    const std::pair<std::string, const char*> cases[] = {
        {Act(db, {{"action", "answer"}}), "db answer: give exactly one of keys, fail, embedded"},
        {Act(db, {{"action", "answer"}, {"keys", {1}}}), "db answer: keys must be texts"},
        {Act(db, {{"action", "answer"}, {"embedded", true}}), "db answer: there is no embedded data to answer from"},
        {Act(db, {{"action", "answer"}, {"keys", json::array()}, {"fail", true}}), "give exactly one of"},
        {Act(db, {{"action", "shout"}}), "db: unknown action \"shout\" (actions: calls, answer)"},
        {Act(http, {{"action", "respond"}, {"url", "https://x"}, {"body", ""}}), "no fetch of \"https://x\" is pending"},
        {Act(http, {{"action", "respond"}, {"image", {3, 2}}, {"damage", "burnt"}}),
         "\"damage\" must be truncated, garbage or short, not string \"burnt\""},
        {Act(http, {{"action", "respond"}, {"body", "x"}, {"damage", "short"}}), "damage is given with an image"},
    };
    // The expected texts may be fragments, as with "give exactly one of", so they are searched for
    // and not compared whole.
    for (const auto& [error, expected] : cases) EXPECT_THAT(error, HasSubstr(expected));
    EXPECT_FALSE(read->Poll());  // nothing refused answered it
}

}  // namespace
}  // namespace services
