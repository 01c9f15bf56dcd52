// The sponsor-code manager over the real remote services: its requests' worker threads are stopped and joined when
// the manager goes in the middle of a wait, and a reply that comes too late finds nothing to touch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/online/SpecialCodesManager.h"
#include "services/remote/DesktopWebFetch.h"
#include "services/remote/RestDatabase.h"
#include "services/remote/RestStorage.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace game {
namespace {

class SpecialCodesManagerTest : public test::GameFixture {
protected:
    SpecialCodesManagerTest() {
        limits_.wait = std::chrono::seconds(30);  // far beyond the test: only the manager's going ends the waits
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        setup.services.remoteDatabase = &database_;
        setup.services.fileStorage = &storage_;
        setup.services.webFetch = &fetch_;
        setup.remoteLimits = limits_;
        GameServices::Install(engine_, setup);
    }
    ::test::LoopbackHttpServer server_{::test::HttpReply::Silent()};
    services::RemoteLimits limits_;
    services::RestDatabase database_{services::RemoteRoot{services::RemoteRoot::Kind::Http, server_.Url("/db"), {}},
                                     limits_};
    services::RestStorage storage_{services::RemoteRoot{services::RemoteRoot::Kind::Http, server_.Url("/b"), {}},
                                   limits_};
    services::DesktopWebFetch fetch_{{}, limits_};
};

TEST_F(SpecialCodesManagerTest, GoingAwayInTheMiddleOfAReadStopsItsThreadAtOnce) {
    SpecialCodesManager& codes = Add<SpecialCodesManager>("Codes");
    Frame();
    codes.StartDownloadThread();
    // Frames of no game time (so the manager's own wait never runs out) until the worker thread's request has
    // reached the server, which never answers.
    const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server_.paths().empty() && std::chrono::steady_clock::now() < asked) {
        engine_.RunFrame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(codes.sponsorNames);
    EXPECT_EQ(server_.paths(), std::vector<std::string>{"/db/.json?shallow=true"});
    const auto start = std::chrono::steady_clock::now();
    engine_.Destroy(codes.object());
    Frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(SpecialCodesManager::Instance(engine_), nullptr);
}

}  // namespace
}  // namespace game
