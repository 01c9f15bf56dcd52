#pragma once
// Sits on the special-code screen: whenever its object becomes active it starts the download routine of
// SpecialCodesManager.Instance, on that manager, so the routine goes on when the screen is closed again.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class StartDownloadingNamesFromDatabaseOnStart : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StartDownloadingNamesFromDatabaseOnStart";

    static void Register(engine::Registry& registry);

protected:
    void OnActivated() override;
};

}  // namespace game
