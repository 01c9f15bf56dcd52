#pragma once
// Sponsor codes on the special-code screen. The valid codes are the child keys of the remote database's root; each
// sponsor's picture is "<code>.png" in the remote file storage. The player types a code and presses check; a code that
// is a database key (compared in lower case, spaces and all) and not yet used on this device shows the loading panel,
// the sponsor's picture is fetched and shown on the accepted-code panel, and its collect button pays 3000 coins.
//
// The remote answers come on worker threads of the services; this manager polls them once per frame. While the codes
// are read the screen says so, and every wait on the network ends after the settings' bound (15 s by default) with the
// loading panel closed, one log line and a short message on the screen. One download routine serves one code after
// another for as long as the manager lives, so a player may redeem several codes in one visit; its waits wake on the
// answer, the player's check or the bound, and need no frames of their own, so the screen at rest draws none.
//
// The code is marked used ("SPECIAL_CODE_<code>" = 1) only when it is paid, in the same durable save as the coins, so
// a game closed before the collect button keeps the code for another try, and a failed picture never burns it. The
// mark is the accepted database key, whatever the field holds by then.
//
// Remote data is untrusted: the services bound every answer, a code names a file only when it is a plain file name
// (and is URL-encoded in addresses), and the picture must be a PNG that fits the picture caps and decodes whole
// before it is shown and its code offered for collecting.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/net/NetworkStatusService.h"
#include "engine/resources/PngPicture.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"

namespace engine {
class Registry;
}

namespace game {

class SpecialCodesManager : public engine::Component, public engine::SingleInstance<SpecialCodesManager> {
public:
    static constexpr std::string_view kTypeName = "SpecialCodesManager";
    static constexpr std::string_view kUsedKeyPrefix = "SPECIAL_CODE_";
    static constexpr engine::PngLimits kPictureLimits{};

    // Messages on the screen while the player waits for the network and when it fails them (unknown or used codes
    // get none).
    static constexpr std::string_view kNamesLoadingText = "جار تحميل رموز الرعاة";
    static constexpr std::string_view kNoConnectionText = "تعذر الاتصال، حاول لاحقا";
    static constexpr std::string_view kPictureFailedText = "تعذر تحميل صورة الراعي، حاول مرة أخرى";

    // Instance(engine): set when the manager is created.

    // --- the layout's widgets
    engine::Handle<engine::TextInput> specialCodeInputText;  // the code field
    engine::Handle<engine::Image> sponsorImage;
    engine::Handle<engine::Button> checkButton;
    engine::Handle<engine::SceneObject> specialCodeInputPanel;
    engine::Handle<engine::SceneObject> specialCodeEnteredPanel;
    engine::Handle<engine::SceneObject> loadingPanel;
    engine::Handle<engine::Text> messageText;  // the failure messages; may be absent

    // --- what the downloads brought
    std::optional<std::vector<std::string>> sponsorNames;
    std::vector<std::string> sponsorImageURLs;  // same length as sponsorNames; "" until its address came
    int32_t chosenIndex = -1;

    void CheckSpecialCode();
    // Starts the download routine on this manager, unless one is running already.
    void StartDownloadThread();
    engine::Routine DownloadThread();
    void DownloadNames();
    void DownloadImageURLs();
    // The collect button: pays the accepted code once (UIManager.OnSponsorGetMoneyButtonPress) and marks it used in
    // the same durable save; nothing when no picture is waiting to be collected.
    void CollectSponsorReward();

    // The accepted code whose picture is shown and not yet paid; "" when none.
    const std::string& codeToCollect() const { return codeToCollect_; }
    static std::string UsedKey(std::string_view code) { return std::string(kUsedKeyPrefix) + std::string(code); }

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void PollAnswers();
    bool IsUsed(std::string_view code) const;
    // One log line and the message on the screen; the loading panel closes and the chosen code is let go.
    void Fail(const std::string& line, std::string_view message);
    void ShowMessage(std::string_view message);
    // The settings' bound on every wait for the network, in seconds.
    double WaitSeconds() const;
    // Whether the network wait begun at `since` (the engine's real seconds, which the driver moves headless) is over.
    bool Expired(double since) const;
    // How a routine's wait for an answer wakes: when the answer comes, or when the wait begun at `since` is over.
    engine::Wake AnswerOrTimeOut(double since) const;
    // Asks the storage for the address of entry `index`'s picture (nothing to ask for a key that is no file name).
    void RequestImageURL(size_t index);
    // The fetched bytes as a sprite for the sponsor image; "" with *error when they are not a usable picture.
    std::string KeepPicture(engine::WebAnswer answer, std::string* error);

    std::unique_ptr<engine::PendingRequest<services::DatabaseKeys>> namesRequest_;
    double namesAskedAt_ = 0;
    bool namesFailed_ = false;  // the last read ended without names
    std::vector<std::unique_ptr<engine::PendingRequest<services::StorageAddress>>> addressRequests_;
    std::vector<bool> addressFailed_;
    engine::RoutineHandle routine_;
    std::string codeToCollect_;
    int picturesKept_ = 0;
};

}  // namespace game
