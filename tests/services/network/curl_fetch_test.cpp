/*
 * Drives CurlFetch against a local HTTP server whose reply is chosen for each case, and checks the
 * status, body and error text that come back. With firstReadOnly the byte bound cuts the answer
 * short; without it a larger body is a failure. An HTTP status such as 404 counts as an answer,
 * while timeouts, refused connections and other protocols give an error and an empty body. The
 * last test ends a waiting fetch through a stop token.
 */
#include "services/network/CurlFetch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/LoopbackHttpServer.h"

namespace services {
namespace {

using ::testing::HasSubstr;
using std::chrono::milliseconds;

// The slow and silent cases run into the 400 ms value, which keeps these tests short.
constexpr FetchLimits kQuick{milliseconds(1000), milliseconds(400), std::chrono::seconds(5)};

// Well over 400 bytes long, so a bound of 80 always has something to cut off.
const std::string kPage = "<!doctype html><html itemscope=\"\" itemtype=\"http://schema.org/WebPage\" lang=\"en\"><head>"
                          "<title>a page</title></head><body>" + std::string(400, 'x') + "</body></html>";

class CurlFetchTest : public ::testing::Test {
protected:
    // A fixture member, so it exists before the first fetch of a test and outlives the last one.
    CurlLibrary curl;
};

TEST_F(CurlFetchTest, AnswersWithTheStatusAndTheBytesItWasAskedToRead) {
    struct Case {
        const char* name;
        test::HttpReply reply;
        size_t maxBytes;
        bool firstReadOnly;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"the first read, cut to the bound", test::HttpReply::Page(kPage), 80, true, 200, kPage.substr(0, 80)},
        {"a first read shorter than the bound", test::HttpReply::Page(std::string(20, 'a')), 80, true, 200, std::string(20, 'a')},
        {"a chunked first read", test::HttpReply::Chunked(kPage), 80, true, 200, kPage.substr(0, 80)},
        {"any status is an answer", test::HttpReply::Page("odd", 299), 80, true, 299, "odd"},
        {"a not-found page", test::HttpReply::Page("gone", 404), 80, false, 404, "gone"},
        {"a whole body within the bound", test::HttpReply::Page("{\"a\":1}"), 64, false, 200, "{\"a\":1}"},
        {"an empty body", test::HttpReply::Page(""), 80, true, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so the list of paths below holds exactly the one request
        // made here.
        test::LoopbackHttpServer server(c.reply);
        const engine::WebAnswer answer =
            CurlFetch({.url = server.Url("/probe"), .maxBytes = c.maxBytes, .firstReadOnly = c.firstReadOnly,
                       .limits = kQuick},
                      {});
        EXPECT_EQ(answer.error, "");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(server.paths(), std::vector<std::string>{"/probe"});
    }
}

TEST_F(CurlFetchTest, FailsWithAReasonForEveryAnswerItCannotUse) {
    struct Case {
        const char* name;
        test::HttpReply reply;
        bool chunked;
        std::string url;  // empty: the server's
        const char* error;
    };
    // Uses a port where nothing listens, so the connection itself fails.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::ClosedPort()) + "/";
    // Both oversized bodies are 100 bytes against a bound of 64. A chunked body does not announce
    // its total length up front, so the bound must also hold while bytes are arriving.
    const Case cases[] = {
        {"a body over the bound", test::HttpReply::Page(std::string(100, 'b')), false, "", "larger than 64 bytes"},
        {"a chunked body over the bound", test::HttpReply::Chunked(std::string(100, 'b')), true, "", "larger than 64"},
        {"a body slower than the time limit", test::HttpReply::SlowBody("late", milliseconds(1500)), false, "", "Timeout"},
        {"a server that never answers", test::HttpReply::Silent(), false, "", "Timeout"},
        {"no server at all", {}, false, closed, "connect"},
        {"an address that is not http", {}, false, "file:///etc/hostname", "Unsupported protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoopbackHttpServer server(c.reply);
        const auto start = std::chrono::steady_clock::now();
        const engine::WebAnswer answer = CurlFetch(
            {.url = c.url.empty() ? server.Url() : c.url, .maxBytes = 64, .firstReadOnly = false, .limits = kQuick}, {});
        EXPECT_THAT(answer.error, HasSubstr(c.error));
        // What arrived before the failure is not handed out: a caller never gets the first part of
        // an oversized or late body.
        EXPECT_EQ(answer.body, "");
        // The slow body needs 1500 ms, so ending sooner shows that the fetch gave up and did not
        // wait for it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1500));  // the 400 ms limit holds
    }
}

TEST_F(CurlFetchTest, AStopRequestEndsAFetchInFlightAtOnce) {
    test::LoopbackHttpServer server(test::HttpReply::Silent());
    std::stop_source stop;
    engine::WebAnswer answer;
    std::chrono::steady_clock::duration took{};
    std::jthread fetch([&] {
        // With limits of 30 seconds, only the stop request can end this fetch within the 200 ms
        // allowed below.
        answer = CurlFetch({.url = server.Url(), .maxBytes = 80, .firstReadOnly = true,
                            .limits = {milliseconds(30000), milliseconds(30000), std::chrono::seconds(30)}},
                           stop.get_token());
    });
    while (server.paths().empty()) std::this_thread::sleep_for(milliseconds(5));  // the request is in flight
    const auto start = std::chrono::steady_clock::now();
    stop.request_stop();
    // The join must come before answer is read, as the other thread writes it without a lock.
    fetch.join();
    took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.error, "stopped");
    EXPECT_LT(took, milliseconds(200));
}

}  // namespace
}  // namespace services
