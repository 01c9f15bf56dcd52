/*
 * A gtest fixture: SetUp makes a unique directory with mkdtemp, TearDown deletes it, and dir_
 * carries its path to the test body.
 */
#pragma once
// A fresh folder per test for the services' files, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace services::test {

class ServicesTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalimor-services-XXXXXX").string();
        // mkdtemp fills in the six X's inside pattern itself, so dir_ is copied from pattern only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner access comes back first, because a test may have made the folder unwritable and
        // its contents could then not be removed.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
};

}  // namespace services::test
