// The desktop remote database, storage and web fetch against a small HTTP server on 127.0.0.1 and against local
// files: keys read in order, the picture fetched and decoded, and every kind of bad answer refused with a reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/resources/PngPicture.h"
#include "services/network/Url.h"
#include "services/remote/DesktopWebFetch.h"
#include "services/remote/RestDatabase.h"
#include "services/remote/RestStorage.h"
#include "tests/support/FileText.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using std::chrono::milliseconds;

// The 400 ms wait lets the timeout cases finish fast, while requests to the loopback server still
// have room to be answered. Every other limit keeps its default.
RemoteLimits Quick() {
    RemoteLimits limits;
    limits.wait = milliseconds(400);
    return limits;
}

// Polls as the game does, once a "frame", until the answer came (a test that hangs fails here instead).
template <class Answer>
Answer Await(std::unique_ptr<engine::PendingRequest<Answer>> request) {
    // The deadline uses the steady clock, so a change of the system time can neither cut the wait
    // short nor stretch it. Ten seconds is far above the 400 ms that Quick() allows, so a request
    // that keeps its own limit ends first.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        // Poll gives an empty optional while the answer is still on its way. Await owns the
        // request through its by-value parameter, so returning from here also destroys it.
        if (std::optional<Answer> answer = request->Poll()) return *answer;
        std::this_thread::sleep_for(milliseconds(5));
    }
    // The ASSERT macros cannot be used in a function that returns a value, so this records a
    // non-fatal failure. The caller then goes on with a default answer, and its own expectations
    // may fail as well.
    ADD_FAILURE() << "no answer within 10 s";
    return Answer{};
}

// The address is the server's own base with the path appended. The local path stays empty because
// only the Local kind needs it.
RemoteRoot Http(const test::LoopbackHttpServer& server, std::string_view path) {
    return RemoteRoot{RemoteRoot::Kind::Http, server.Url(path), {}};
}
RemoteRoot Local(std::filesystem::path path) { return RemoteRoot{RemoteRoot::Kind::Local, {}, std::move(path)}; }

const std::filesystem::path kSponsors = test::ShippedAssets() / "sponsors";

// A missing picture becomes an empty string, so a test that relies on the bytes has to check for
// that first; otherwise two empty strings could compare as equal.
std::string SponsorPicture() { return test::ReadFile(kSponsors / "storage" / "kalimor2026.png").value_or(""); }

// Every pixel, decoded by libpng: what drawing the picture would need.
std::vector<uint8_t> Decode(const std::string& png, png_uint_32* width, png_uint_32* height) {
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    // When either read step fails, the function returns an empty vector and leaves width and
    // height as the caller set them.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    // The format has to be chosen after the header is read, which fills in the file's own format,
    // and before the size is computed from it. RGBA takes 4 bytes a pixel, so a 640 by 400 picture
    // needs 1,024,000 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // The row stride of 0 asks for tightly packed rows, which matches the buffer's size. No
    // background colour is needed because the output keeps its alpha channel. This call also
    // releases what libpng holds for the image, whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = image.width;
    *height = image.height;
    return pixels;
}

// The three services run in the order the game needs them: the keys, then the address of a
// picture, then its bytes. The address returned by the storage is passed to the fetch unchanged.
TEST(RestRemote, ReadsTheKeysInTheDatabasesOrderAndFetchesTheSponsorPicture) {
    test::LoopbackHttpServer server;
    // The names are deliberately not in alphabetical order, so a parser that sorts object keys
    // would give "acme co", "beta", "zeta" and fail the check below.
    server.SetReply("/db/.json?shallow=true", test::HttpReply::Page(R"({"zeta": true, "acme co": true, "beta": true})"));
    const DatabaseKeys keys = Await(RestDatabase(Http(server, "/db"), Quick()).ReadRootKeys());
    EXPECT_EQ(keys.error, "");
    EXPECT_THAT(keys.keys, ElementsAre("zeta", "acme co", "beta"));

    // The name is a plain key: percent-encoded in the address, never a path; the first token of the list is used.
    server.SetReply("/b/o/acme%20co.png", test::HttpReply::Page(R"({"name": "acme co.png", "downloadTokens": "t 1,t2"})"));
    // The space in the name becomes %20, and so does the one in the token. From "t 1,t2" only the
    // part before the comma is kept, which gives token=t%201.
    const StorageAddress address = Await(RestStorage(Http(server, "/b"), Quick()).RequestDownloadAddress("acme co.png"));
    EXPECT_EQ(address.error, "");
    EXPECT_EQ(address.url, server.Url("/b/o/acme%20co.png?alt=media&token=t%201"));

    const std::string png = SponsorPicture();
    ASSERT_FALSE(png.empty());
    // The reply is registered under the exact path and query built above, so a differently encoded
    // address would not get it. Chunked sending covers a body whose length is not announced up
    // front.
    server.SetReply("/b/o/acme%20co.png?alt=media&token=t%201", test::HttpReply::Chunked(png));
    const engine::WebAnswer picture = Await(DesktopWebFetch({}, Quick()).Get(address.url, 4u << 20));
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.status, 200);
    std::string why;
    // This check yields the size the game works with; Decode below then reads every pixel through
    // libpng, so the two results confirm each other.
    const auto size = engine::CheckPngPicture(picture.body, {}, &why);
    ASSERT_TRUE(size) << why;
    png_uint_32 width = 0, height = 0;
    EXPECT_FALSE(Decode(picture.body, &width, &height).empty());
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 400u);
    EXPECT_EQ(size->width, 640);
    // The list also shows that each step made a single request, with no retry and no extra probe.
    EXPECT_THAT(server.paths(), ElementsAre("/db/.json?shallow=true", "/b/o/acme%20co.png",
                                            "/b/o/acme%20co.png?alt=media&token=t%201"));
}

// The limits are small enough for short replies to cross them. The oversized bodies are 102 bytes
// against 64. The nested one is only 60 bytes, so it passes the size limit and is refused for its
// depth of 30 against 16. The last has 4 children against 3.
TEST(RestRemote, EveryAnswerItCannotUseIsAFailureWithItsReason) {
    RemoteLimits small = Quick();
    small.keysBytes = 64;
    small.maxKeys = 3;
    struct Case {
        const char* name;
        test::HttpReply reply;
        const char* error;
    };
    const Case cases[] = {
        {"a server error", test::HttpReply::Page("oops", 500), "the database cannot be read: HTTP 500"},
        {"a slow server, past the wait", test::HttpReply::SlowBody("{}", milliseconds(1500)), "Timeout"},
        {"a server that never answers", test::HttpReply::Silent(), "Timeout"},
        {"an oversized answer", test::HttpReply::Page(std::string(100, ' ') + "{}"), "larger than 64 bytes"},
        {"an oversized chunked answer", test::HttpReply::Chunked(std::string(100, ' ') + "{}"), "larger than 64"},
        {"not JSON", test::HttpReply::Page("<html>"), "the database answer is not JSON"},
        {"nested too deep", test::HttpReply::Page(std::string(30, '[') + std::string(30, ']')), "not JSON"},
        {"not an object", test::HttpReply::Page("[1, 2]"), "must be an object of codes, not array"},
        {"too many codes", test::HttpReply::Page(R"({"a":1,"b":1,"c":1,"d":1})"), "4 children, more than 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, so a slow or silent reply cannot hold up the next case.
        test::LoopbackHttpServer server(c.reply);
        small.jsonDepth = 16;
        const DatabaseKeys keys = Await(RestDatabase(Http(server, ""), small).ReadRootKeys());
        EXPECT_THAT(keys.error, HasSubstr(c.error));
        // A failure must not hand over a partial list: with four codes against a limit of three,
        // none are returned.
        EXPECT_TRUE(keys.keys.empty());
    }

    // The storage turns a 404 into a message that names the file. For "../up.png" the name check
    // decides instead, although this server would answer 404 to that too.
    test::LoopbackHttpServer server(test::HttpReply::Page("not found", 404));
    EXPECT_EQ(Await(RestStorage(Http(server, ""), Quick()).RequestDownloadAddress("gone.png")).error,
              "the storage has no file gone.png");
    EXPECT_EQ(Await(RestStorage(Http(server, ""), Quick()).RequestDownloadAddress("../up.png")).error,
              "not a plain file name");
    // A database with no root at all is an empty list, not a failure.
    server.SetReply(test::HttpReply::Page("null"));
    // The body "null" is valid JSON but not an object, so it must be told apart from the "[1, 2]"
    // case above, which is an error.
    const DatabaseKeys empty = Await(RestDatabase(Http(server, ""), Quick()).ReadRootKeys());
    EXPECT_EQ(empty.error, "");
    EXPECT_TRUE(empty.keys.empty());
}

// With a wait of 30 s, a destructor that merely joined its thread would block until the timeout.
// The bound of 2 s at the end tells a real cancellation from that.
TEST(RestRemote, DroppingAPendingRequestStopsItsThreadAtOnce) {
    test::LoopbackHttpServer server(test::HttpReply::Silent());
    RemoteLimits patient = Quick();
    patient.wait = std::chrono::seconds(30);
    const auto start = std::chrono::steady_clock::now();
    {
        // The database and fetch objects are temporaries that are gone after their statement, so a
        // pending request must hold everything it needs itself. The server is declared outside the
        // block and outlives both requests.
        auto request = RestDatabase(Http(server, ""), patient).ReadRootKeys();
        auto fetch = DesktopWebFetch({}, patient).Get(server.Url("/p.png"), 1000);
        // The pause gives both threads time to reach the silent server, so that the drop
        // interrupts a wait in progress rather than a thread that has barely started.
        std::this_thread::sleep_for(milliseconds(100));
        EXPECT_FALSE(request->Poll());
        EXPECT_FALSE(fetch->Poll());
    }  // both threads are stopped and joined here
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RestRemote, TheEmbeddedRootServesTheSameLayoutFromTheShippedFolder) {
    const DatabaseKeys keys = Await(RestDatabase(Local(kSponsors / "database.json"), Quick()).ReadRootKeys());
    EXPECT_EQ(keys.error, "");
    EXPECT_THAT(keys.keys, ElementsAre("kalimor2026"));

    RestStorage storage(Local(kSponsors / "storage"), Quick());
    const StorageAddress address = Await(storage.RequestDownloadAddress("kalimor2026.png"));
    ASSERT_EQ(address.error, "");
    // The expected path is made canonical because the address holds a resolved path; a symbolic
    // link or ".." in the assets path would otherwise make equal files look different.
    EXPECT_EQ(PathOfFileUrl(address.url), std::filesystem::weakly_canonical(kSponsors / "storage" / "kalimor2026.png"));
    EXPECT_EQ(Await(storage.RequestDownloadAddress("other.png")).error, "the storage has no file other.png");
    EXPECT_EQ(Await(storage.RequestDownloadAddress("..")).error, "not a plain file name");

    // The folder list names what may be read through file addresses. The earlier tests pass an
    // empty list because they fetch over HTTP only.
    DesktopWebFetch fetch({kSponsors / "storage"}, Quick());
    const engine::WebAnswer picture = Await(fetch.Get(address.url, 4u << 20));
    EXPECT_EQ(picture.error, "");
    EXPECT_EQ(picture.body, SponsorPicture());
    // The size limit given to Get holds for local files as well as for server answers.
    EXPECT_THAT(Await(fetch.Get(address.url, 100)).error, HasSubstr("larger than 100 bytes"));
    // Only the storage's own files: not another local file, not another scheme.
    EXPECT_EQ(Await(fetch.Get(FileUrlOf(kSponsors / "database.json"), 1000)).error,
              "the file is outside the storage's folder");
    // As text this path starts with the storage folder, so a plain prefix comparison would accept
    // it. Only after ".." is resolved does it point outside.
    EXPECT_EQ(Await(fetch.Get(FileUrlOf(kSponsors / "storage" / ".." / "database.json"), 1000)).error,
              "the file is outside the storage's folder");
    EXPECT_EQ(Await(fetch.Get("ftp://127.0.0.1/x.png", 1000)).error,
              "only http, https and the storage's own files are fetched");

    // A local database file that is not what it should be fails the same way a server's answer does.
    engine::TempFolder folder = test::NewTempFolder();
    test::WriteFile(folder.path() / "db.json", "{\"a\": ");
    EXPECT_THAT(Await(RestDatabase(Local(folder.path() / "db.json"), Quick()).ReadRootKeys()).error,
                HasSubstr("the database answer is not JSON"));
    EXPECT_THAT(Await(RestDatabase(Local(folder.path() / "none.json"), Quick()).ReadRootKeys()).error,
                HasSubstr("the database cannot be read: none.json cannot be read"));
    // Without a root the service still returns a request, which answers with the reason, so
    // callers need no separate path for missing settings.
    EXPECT_EQ(Await(RestDatabase(std::nullopt, Quick()).ReadRootKeys()).error, "no database is set in the settings");
}

}  // namespace
}  // namespace services
