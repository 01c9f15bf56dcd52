#include "game/online/SpecialCodesManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/json/JsonDescribe.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/save/SaveDataManager.h"
#include "game/ui/UIManager.h"
#include "services/remote/RemoteRoot.h"

namespace game {

namespace {

constexpr std::string_view kLog = "SpecialCodesManager: ";

// Codes are Latin keys; lower case is the ASCII one (a byte of a UTF-8 sequence is never an ASCII letter).
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// An unset or dead handle is passed over, so a scene may leave a panel out.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void SpecialCodesManager::OnCreated() { PublishInstance(); }
void SpecialCodesManager::OnDestroyed() {
    // Dropping the requests stops their worker threads and joins them before this manager's memory goes.
    namesRequest_.reset();
    addressRequests_.clear();
    RetractInstance();
}

void SpecialCodesManager::OnStart() {
    // The button stays locked until DownloadThread has names to check against.
    if (engine::Button* check = checkButton.Get()) check->interactable = false;
    if (!GameServices::Of(engine()))
        engine().log().Error(std::string(kLog) + "no GameServices are installed, so no sponsor code can be checked");
}

double SpecialCodesManager::WaitSeconds() const {
    const GameServices* services = GameServices::Of(engine());
    return services ? static_cast<double>(services->remoteLimits().wait.count()) / 1000 : 15;
}

bool SpecialCodesManager::Expired(double since) const { return engine().clock().unscaledTime - since >= WaitSeconds(); }

engine::Wake SpecialCodesManager::AnswerOrTimeOut(double since) const {
    return engine::Wake::OnEvents(since + WaitSeconds());
}

void SpecialCodesManager::ShowMessage(std::string_view message) {
    if (engine::Text* text = messageText.Get()) text->text = std::string(message);
}

// Putting chosenIndex back to -1 lets CheckSpecialCode accept a code again. The code is not marked
// used, so the player can retry the same one.
void SpecialCodesManager::Fail(const std::string& line, std::string_view message) {
    engine().log().Error(std::string(kLog) + line);
    SetActive(loadingPanel, false);
    ShowMessage(message);
    chosenIndex = -1;
}

void SpecialCodesManager::DownloadNames() {
    GameServices* services = GameServices::Of(engine());
    if (!services || namesRequest_) return;  // one read at a time
    namesFailed_ = false;
    namesAskedAt_ = engine().clock().unscaledTime;
    namesRequest_ = services->remoteDatabase().ReadRootKeys();
    ShowMessage(kNamesLoadingText);
}

void SpecialCodesManager::DownloadImageURLs() {
    GameServices* services = GameServices::Of(engine());
    if (!services || !sponsorNames) return;
    addressRequests_.clear();
    addressRequests_.resize(sponsorNames->size());
    addressFailed_.assign(sponsorNames->size(), false);
    for (size_t i = 0; i < sponsorNames->size(); ++i) RequestImageURL(i);
}

void SpecialCodesManager::RequestImageURL(size_t index) {
    GameServices* services = GameServices::Of(engine());
    const std::string file = (*sponsorNames)[index] + ".png";
    addressFailed_[index] = false;
    // A key that could not be a file name of the storage's top level has no picture to ask for.
    addressRequests_[index] =
        services && services::IsPlainFileName(file) ? services->fileStorage().RequestDownloadAddress(file) : nullptr;
}

void SpecialCodesManager::PollAnswers() {
    if (namesRequest_) {
        if (std::optional<services::DatabaseKeys> answer = namesRequest_->Poll()) {
            namesRequest_.reset();
            if (!answer->error.empty()) {
                namesFailed_ = true;
                engine().log().Error(std::string(kLog) + "the sponsor codes cannot be read: " + answer->error);
                ShowMessage(kNoConnectionText);
            } else {
                sponsorNames = std::move(answer->keys);
                sponsorImageURLs.assign(sponsorNames->size(), std::string());
                const engine::Text* text = messageText.Get();
                if (text && text->text == kNamesLoadingText) ShowMessage("");
                DownloadImageURLs();
            }
        } else if (Expired(namesAskedAt_)) {
            namesRequest_.reset();  // abandoned: its thread is stopped and joined
            namesFailed_ = true;
            engine().log().Error(std::string(kLog) + "the sponsor codes did not come in time");
            ShowMessage(kNoConnectionText);
        }
    }
    for (size_t i = 0; i < addressRequests_.size() && i < sponsorImageURLs.size(); ++i) {
        if (!addressRequests_[i]) continue;
        std::optional<services::StorageAddress> answer = addressRequests_[i]->Poll();
        if (!answer) continue;
        addressRequests_[i].reset();
        if (answer->error.empty()) {
            sponsorImageURLs[i] = std::move(answer->url);
        } else {
            addressFailed_[i] = true;
            engine().log().Error(std::string(kLog) + "no picture address for " + engine::QuoteText((*sponsorNames)[i]) +
                                 ": " + answer->error);
        }
    }
}

void SpecialCodesManager::OnFrame() { PollAnswers(); }

bool SpecialCodesManager::IsUsed(std::string_view code) const {
    const GameServices* services = GameServices::Of(engine());
    return services && services->store().GetInt(UsedKey(code)) == int64_t{1};
}

void SpecialCodesManager::CheckSpecialCode() {
    const engine::TextInput* input = specialCodeInputText.Get();
    // One code at a time: while a picture comes or waits to be collected, another check does nothing.
    if (!input || !sponsorNames || chosenIndex != -1 || !codeToCollect_.empty() || !GameServices::Of(engine()))
        return;
    const std::string code = LowerCase(input->text());
    const auto found = std::find(sponsorNames->begin(), sponsorNames->end(), code);
    if (found == sponsorNames->end() || IsUsed(code)) return;
    chosenIndex = static_cast<int32_t>(found - sponsorNames->begin());
    ShowMessage("");
    SetActive(loadingPanel, true);
    // The routine that fetches the picture serves every code of the visit; should it have ended, one starts now, so
    // the loading panel never waits for nobody.
    StartDownloadThread();
}

void SpecialCodesManager::StartDownloadThread() {
    if (!routine_.Done()) return;  // one routine serves the screen at a time
    routine_ = StartRoutine(DownloadThread());
}

// Returns the kept picture's name, or an empty string with the reason in `error`. The transport
// error and the status are checked before the body, so an error page is never read as a picture.
std::string SpecialCodesManager::KeepPicture(engine::WebAnswer answer, std::string* error) {
    if (!answer.error.empty()) {
        *error = answer.error;
        return {};
    }
    if (answer.status != 200) {
        *error = "HTTP " + std::to_string(answer.status);
        return {};
    }
    std::string why;
    const std::optional<engine::PngSize> size = engine::CheckPngPicture(answer.body, kPictureLimits, &why);
    if (!size) {
        *error = "the picture " + why;
        return {};
    }
    GameServices* services = GameServices::Of(engine());
    engine::ResourceStore* pictures = services ? services->pictures() : nullptr;
    if (!pictures) {
        *error = "there is nowhere to keep pictures";
        return {};
    }
    // A fresh name each time: drawn textures are kept by name. The code itself never names anything.
    engine::SpriteInfo sprite;
    // The number goes up before use, so the first name ends in sponsor-1, and a picture refused
    // below still uses up its number.
    sprite.name = "downloads/sponsor-" + std::to_string(++picturesKept_);
    sprite.format = engine::SpriteInfo::Format::Png;
    sprite.width = size->width;
    sprite.height = size->height;
    // The body is moved, not copied, so it must not be read from `answer` after this; the size was
    // taken above.
    sprite.bytes = std::make_shared<const std::string>(std::move(answer.body));
    if (!pictures->AddPicture(sprite)) {
        *error = "the picture cannot be kept";
        return {};
    }
    return sprite.name;
}

engine::Routine SpecialCodesManager::DownloadThread() {
    if (!sponsorNames || sponsorNames->empty()) {
        DownloadNames();
        // Ends when the names came, or when the read ended without them (failed, or given up at the bound): a later
        // start asks again.
        const engine::UntilWait names([this] { return (sponsorNames && !sponsorNames->empty()) || !namesRequest_; },
                                      AnswerOrTimeOut(namesAskedAt_));
        co_await names;
        if (!sponsorNames || sponsorNames->empty()) co_return;
        if (engine::Button* check = checkButton.Get()) check->interactable = true;
    }
    GameServices* services = GameServices::Of(engine());
    if (!services) co_return;
    const engine::Handle<GameServices> servicesHandle = services->handleAs<GameServices>();
    // One code after another, for as long as the manager lives: the player may redeem several in one visit.
    for (;;) {
        // Only the player's check ends this wait, so it needs no frames of its own.
        const engine::UntilWait chosen([this] { return chosenIndex != -1; }, engine::Wake::OnEvents());
        co_await chosen;
        const size_t index = static_cast<size_t>(chosenIndex);
        const std::string code = (*sponsorNames)[index];
        const double acceptedAt = engine().clock().unscaledTime;
        // An address that failed or was given up before is asked for again: this check is the player's retry.
        if (sponsorImageURLs[index].empty() && !addressRequests_[index]) RequestImageURL(index);
        // The address: it came, it failed, or the wait is over.
        // The names may be read again meanwhile (DownloadNames is public): the entry must still be this code's.
        auto same = [this, index, code] {
            return sponsorNames && index < sponsorNames->size() && (*sponsorNames)[index] == code;
        };
        const engine::UntilWait address(
            [this, index, acceptedAt, same] {
                return chosenIndex == -1 || !same() || !sponsorImageURLs[index].empty() || addressFailed_[index] ||
                       !addressRequests_[index] || Expired(acceptedAt);
            },
            AnswerOrTimeOut(acceptedAt));
        co_await address;
        if (chosenIndex == -1) continue;
        if (!same() || sponsorImageURLs[index].empty()) {
            if (same()) addressRequests_[index].reset();  // given up: its thread is stopped and joined
            Fail("the picture of " + engine::QuoteText(code) + " has no address; the code stays unused",
                 kPictureFailedText);
            continue;
        }
        GameServices* live = servicesHandle.Get();
        if (!live) co_return;
        std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> fetch =
            live->webFetch().Get(sponsorImageURLs[index], kPictureLimits.maxBytes);
        std::optional<engine::WebAnswer> answer;
        const engine::UntilWait fetched(
            [&] {
                answer = fetch->Poll();
                return answer.has_value() || Expired(acceptedAt);
            },
            AnswerOrTimeOut(acceptedAt));
        co_await fetched;
        fetch.reset();  // an unanswered fetch is abandoned here: its thread is stopped and joined
        SetActive(loadingPanel, false);
        if (!answer) {
            Fail("the picture of " + engine::QuoteText(code) + " did not come in time; the code stays unused",
                 kPictureFailedText);
            continue;
        }
        std::string why;
        const std::string sprite = KeepPicture(std::move(*answer), &why);
        if (sprite.empty()) {
            Fail("the picture of " + engine::QuoteText(code) + " cannot be used (" + why + "); the code stays unused",
                 kPictureFailedText);
            continue;
        }
        codeToCollect_ = code;
        if (engine::Image* image = sponsorImage.Get()) image->sprite = sprite;
        SetActive(specialCodeInputPanel, false);
        SetActive(specialCodeEnteredPanel, true);
        chosenIndex = -1;
    }
}

void SpecialCodesManager::CollectSponsorReward() {
    if (codeToCollect_.empty()) return;
    GameServices* services = GameServices::Of(engine());
    UIManager* ui = UIManager::Instance(engine());
    // Checked before the mark is written, so a code is not used up when its coins cannot be paid.
    if (!services || !ui || !SaveDataManager::Instance(engine())) {
        engine().log().Error(std::string(kLog) + "the sponsor reward cannot be paid: the scene lacks its UIManager "
                                                 "or SaveDataManager");
        return;
    }
    // The mark and the coins become durable in one save (the grant saves at once), and the store writes every
    // change of a save in one transaction.
    services->store().SetInt(UsedKey(codeToCollect_), 1);
    ui->OnSponsorGetMoneyButtonPress();
    // Covers a grant that left changes unsaved; otherwise there is nothing more to write.
    if (services->store().HasUnsavedChanges()) services->store().Save();
    engine().log().Info(std::string(kLog) + "sponsor code " + engine::QuoteText(codeToCollect_) + " paid");
    // With the code cleared, a second press returns at the top and pays nothing.
    codeToCollect_.clear();
    SetActive(specialCodeEnteredPanel, false);
    SetActive(specialCodeInputPanel, true);
    if (engine::TextInput* input = specialCodeInputText.Get()) input->SetText("");
}

void SpecialCodesManager::Register(engine::Registry& registry) {
    registry.Add<SpecialCodesManager>()
        .Field("specialCodeInputText", &SpecialCodesManager::specialCodeInputText)
        .Field("sponsorImage", &SpecialCodesManager::sponsorImage)
        .Field("checkButton", &SpecialCodesManager::checkButton)
        .Field("specialCodeInputPanel", &SpecialCodesManager::specialCodeInputPanel)
        .Field("specialCodeEnteredPanel", &SpecialCodesManager::specialCodeEnteredPanel)
        .Field("loadingPanel", &SpecialCodesManager::loadingPanel)
        .Field("messageText", &SpecialCodesManager::messageText)
        // Absent until the database answered: null then.
        .Property("sponsorNames",
                  [](const SpecialCodesManager& m) {
                      return m.sponsorNames ? nlohmann::json(*m.sponsorNames) : nlohmann::json();
                  })
        .Field("sponsorImageURLs", &SpecialCodesManager::sponsorImageURLs)
        .Field("chosenIndex", &SpecialCodesManager::chosenIndex)
        .Property("codeToCollect", [](const SpecialCodesManager& m) { return m.codeToCollect(); })
        .StaticProperty("Instance", [](engine::Engine& e) { return SpecialCodesManager::InstanceHandle(e); })
        .Operation("CheckSpecialCode", &SpecialCodesManager::CheckSpecialCode)
        .Operation("StartDownloadThread", &SpecialCodesManager::StartDownloadThread)
        .Operation("DownloadNames", &SpecialCodesManager::DownloadNames)
        .Operation("DownloadImageURLs", &SpecialCodesManager::DownloadImageURLs)
        .Operation("CollectSponsorReward", &SpecialCodesManager::CollectSponsorReward);
}

}  // namespace game
