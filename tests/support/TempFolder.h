#pragma once
// A fresh temporary folder for one test or fixture (engine::TempFolder). Throws when the system refuses one, which
// fails the test that asked with the reason; a fixture can make one as a member:
//   engine::TempFolder dir_ = test::NewTempFolder("kalimor-ui-");   // declared before what keeps files in it
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/TempFolder.h"

namespace test {

inline engine::TempFolder NewTempFolder(std::string_view prefix = "kalimor-test-") {
    std::string error;
    std::optional<engine::TempFolder> made = engine::TempFolder::Create(prefix, &error);
    if (!made) throw std::runtime_error(error);
    return std::move(*made);
}

}  // namespace test
