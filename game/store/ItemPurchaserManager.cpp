/*
 * Carries a purchase from the button press to the saved grant. OnStart declares the catalogue to
 * the service, whose answer sets the shared initialized flag; until then buying and restoring are
 * refused. The Buy methods all end in BuyProductAt, which only starts a purchase. The outcome
 * comes back through the listener methods, and OnPurchaseCompleted alone grants, in a fixed order:
 * grant, token, save, confirm, event. Leaving that order early leaves the purchase unconfirmed
 * with the service.
 */
#include "game/store/ItemPurchaserManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/ui/NoticeTexts.h"
#include "game/ui/NoticeToast.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }


}  // namespace

int ItemPurchaserManager::Position(std::string_view productID) {
    for (size_t i = 0; i < kCatalogue.size(); ++i)
        if (kCatalogue[i].id == productID) return static_cast<int>(i);
    return -1;
}

nlohmann::json ItemPurchaserManager::CatalogueJson() {
    nlohmann::json list = nlohmann::json::array();
    for (const CatalogueProduct& product : kCatalogue)
        list.push_back({{"id", product.id}, {"kind", services::ProductKindName(product.kind)}});
    return list;
}

// Null when the engine has no GameServices, so each caller tests the result before using it.
services::Purchasing* ItemPurchaserManager::Service() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->purchasing() : nullptr;
}

bool ItemPurchaserManager::IsInitialized() const { return Static(engine()).initialized; }

// Only the two unlocks can be owned. A coin pack falls through to false and can be bought again
// and again; without a save manager nothing counts as owned.
bool ItemPurchaserManager::IsOwned(std::string_view productID) {
    SaveDataManager* saves = SaveDataManager::Instance(engine());
    if (!saves) return false;
    const SaveData& record = saves->SaveData();
    if (productID == "double_time") return record.doubleTime;
    if (productID == "infinite_hints") return record.infiniteHints;
    return false;
}

std::string ItemPurchaserManager::PriceText(std::string_view productID) const {
    const services::Purchasing* service = Service();
    return service && IsInitialized() ? service->PriceText(productID) : std::string();
}

void ItemPurchaserManager::OnCreated() {
    PublishInstance();
    if (services::Purchasing* service = Service()) service->SetListener(this);
}

void ItemPurchaserManager::OnStart() {
    // Only a success sets the flag, so after a failed initialisation the next manager to start
    // asks again.
    if (IsInitialized()) return;
    services::Purchasing* service = Service();
    if (!service) return;
    std::vector<services::ProductDefinition> products;
    for (const CatalogueProduct& product : kCatalogue) products.push_back({std::string(product.id), product.kind});
    service->Initialize(products);
}

void ItemPurchaserManager::OnDestroyed() {
    // A manager that is not the published one leaves the listener alone, as it may belong to its
    // successor. The test has to come before RetractInstance, which gives up the published place.
    if (IsPublishedInstance())
        if (services::Purchasing* service = Service()) service->SetListener(nullptr);
    RetractInstance();
}

void ItemPurchaserManager::OnInitialized() {
    engine().log().Info("OnInitialized: PASS");
    // Set before the event is raised, because handlers such as IAPButton's Refresh ask for
    // PriceText, which stays empty until the flag is true.
    Static(engine()).initialized = true;
    Static(engine()).OnIAPInitialize.Raise(true);
}

void ItemPurchaserManager::OnInitializeFailed(std::string_view reason) {
    const std::string line = "OnInitializeFailed InitializationFailureReason:" + std::string(reason);
    if (reason == services::kPurchasingUnavailable)
        engine().log().Info(line);
    else
        engine().log().Error(line);
    Static(engine()).OnIAPInitialize.Raise(false);
}

void ItemPurchaserManager::Buy(const nlohmann::json& product) {
    if (product.is_string()) return BuyProductID(std::string_view(product.get_ref<const std::string&>()));
    if (product.is_number_integer()) {
        const int64_t index = product.get<int64_t>();
        // The range is checked in 64 bits before narrowing: 4294967296 cut to 32 bits would become
        // 0 and buy the first coin pack. Whatever is out of range becomes -1, which BuyProductAt
        // refuses.
        return BuyProductAt(index < 0 || index >= static_cast<int64_t>(kCatalogue.size()) ? -1
                                                                                          : static_cast<int32_t>(index));
    }
    engine().log().Error("BuyProductID: FAIL. A product is named by its identifier or its position, not " +
                         product.dump().substr(0, 80));
}

// An unknown identifier gives position -1 and so ends in the same refusal and notice as a bad
// index.
void ItemPurchaserManager::BuyProductID(std::string_view productID) { BuyProductAt(Position(productID)); }

void ItemPurchaserManager::BuyProductAt(int32_t index) {
    if (!IsInitialized()) {
        engine().log().Info("BuyProductID FAIL. Not initialized.");
        NoticeToast::Tell(engine(), notice::kStoreUnavailable);
        return;
    }
    services::Purchasing* service = Service();
    // Guards each catalogue lookup below; index may be -1 or any number a caller passes.
    const bool known = index >= 0 && static_cast<size_t>(index) < kCatalogue.size();
    // Tested ahead of IsPurchasable, so the player is told that the unlock is owned rather than
    // that the product is unavailable.
    if (known && IsOwned(kCatalogue[static_cast<size_t>(index)].id)) {
        engine().log().Info("BuyProductID: " + Quoted(kCatalogue[static_cast<size_t>(index)].id) +
                            " is owned already and is not sold again");
        NoticeToast::Tell(engine(), notice::kAlreadyOwned);
        return;
    }
    if (!service || !known || !service->IsPurchasable(kCatalogue[static_cast<size_t>(index)].id)) {
        engine().log().Error(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        NoticeToast::Tell(engine(), notice::kProductUnavailable);
        return;
    }
    const std::string_view id = kCatalogue[static_cast<size_t>(index)].id;
    engine().log().Info("Purchasing product asychronously: " + Quoted(id));
    // Nothing is granted here; the result arrives later in one of the OnPurchase methods.
    service->Purchase(id);
}

void ItemPurchaserManager::RestorePurchases() {
    if (!IsInitialized()) {
        engine().log().Info("RestorePurchases FAIL. Not initialized.");
        NoticeToast::Tell(engine(), notice::kStoreUnavailable);
        return;
    }
    services::Purchasing* service = Service();
    if (!service) return;
    if (!service->CanRestore()) {
        // Such a store delivers owned purchases by itself at every start.
        engine().log().Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                            std::string(service->platformName()));
        NoticeToast::Tell(engine(), notice::kRestoreNotNeeded);
        return;
    }
    engine().log().Info("RestorePurchases started ...");
    service->Restore();
}

void ItemPurchaserManager::OnRestoreFinished(bool ok) {
    engine().log().Info(std::string("RestorePurchases continuing: ") + (ok ? "True" : "False") +
                        ". If no further messages, no purchases available to restore.");
    NoticeToast::Tell(engine(), ok ? notice::kRestored : notice::kRestoreFailed);
}

// Needs a live SaveDataManager and a valid catalogue position, both checked by
// OnPurchaseCompleted, since neither is tested here. It changes the record in memory only; the
// caller saves it.
void ItemPurchaserManager::Grant(int position) {
    SaveData& record = SaveDataManager::Instance(engine())->SaveData();
    record.noAds = true;
    const std::string_view id = kCatalogue[static_cast<size_t>(position)].id;
    // Coin packs fill positions 0 to 20, matching kCoinsAmount: "3k" at position 4 pays
    // kCoinsAmount[4], 3000. The unlocks at 21 and 22 lie past its end and are told apart by
    // identifier. A new coin pack therefore has to go in before them, with its amount at the same
    // position.
    if (static_cast<size_t>(position) < kCoinsAmount.size()) {
        const int32_t amount = kCoinsAmount[static_cast<size_t>(position)];
        ChangeCoins(record, amount);
        if (UIManager* ui = UIManager::Instance(engine())) {
            ui->UpdateUI();
            ui->ShowGainedCoinsPanel(amount);
        }
    } else if (id == "double_time") {
        record.doubleTime = true;
    } else if (id == "infinite_hints") {
        record.infiniteHints = true;
    }
    // noAds has just been set, so a banner already on screen comes down with the purchase.
    AdvertisementManager::HideBanner(engine());
}

void ItemPurchaserManager::OnPurchaseCompleted(std::string_view product, std::string_view transaction) {
    const int position = Position(product);
    if (position < 0) {
        // Not confirmed: the store keeps it, so the player's payment is not consumed for nothing.
        engine().log().Error("ProcessPurchase: FAIL. Unrecognized product: " + Quoted(product));
        return;
    }
    services::Purchasing* service = Service();
    SaveDataManager* saves = SaveDataManager::Instance(engine());
    GameServices* services = GameServices::Of(engine());
    // Checked before anything changes, so a delivery that comes too early leaves no half-made
    // grant behind.
    if (!service || !saves || !services) {
        engine().log().Error("ProcessPurchase: FAIL. Product: " + Quoted(product) +
                             " has no saved state to go into yet; it stays with the store");
        return;
    }
    // The token is what tells a repeated delivery from a new purchase. Empty tokens would all
    // share the bare prefix as their key, and the second such purchase would pass for one already
    // granted. A token of exactly 512 bytes is still accepted.
    if (transaction.empty() || transaction.size() > kMaxTokenBytes) {
        engine().log().Error("ProcessPurchase: FAIL. Product: " + Quoted(product) +
                             " came without a usable transaction token; it stays with the store");
        return;
    }
    engine::PreferenceStore& store = services->store();
    const std::string key = std::string(kGrantedPrefix) + std::string(transaction);
    // Read before the key is written below; afterwards it would be true for every purchase.
    const bool grantedBefore = store.HasKey(key);
    const bool unlock = kCatalogue[static_cast<size_t>(position)].kind == services::ProductKind::NonConsumable;
    // For example, a "1k" pack delivered twice with one token pays 1000 coins the first time and
    // none the second, while "double_time" sets its flag both times. Either way the code goes on
    // to save and confirm, or the service would keep an already granted purchase open.
    if (grantedBefore && !unlock) {
        engine().log().Info("ProcessPurchase: already granted. Product: " + Quoted(product));
    } else {
        Grant(position);
        store.SetInt(key, 1);
        engine().log().Info("ProcessPurchase: PASS. Product: " + Quoted(product));
    }
    // The record and the token go to the disk in one transaction; only a durable grant is confirmed.
    if (!saves->Save()) {
        engine().log().Error("ProcessPurchase: the grant of " + Quoted(product) +
                             " is not saved yet; the store keeps the purchase until it is");
        return;
    }
    service->Confirm(product, transaction);
    // Raised once the record is changed and saved, so a button that refreshes now reads the new
    // ownership. A repeated coin delivery raises it too.
    Static(engine()).OnPurchaseApplied.Raise();
}

// Grants nothing and writes no token, so the later completion of the same purchase is still
// treated as new.
void ItemPurchaserManager::OnPurchasePending(std::string_view product, std::string_view /*transaction*/) {
    engine().log().Info("ProcessPurchase: PENDING. Product: " + Quoted(product) + " waits for its payment");
}

void ItemPurchaserManager::OnPurchaseFailed(std::string_view product, std::string_view reason) {
    const std::string line =
        "OnPurchaseFailed: FAIL. Product: " + Quoted(product) + ", PurchaseFailureReason: " + std::string(reason);
    // A cancel is the player's own choice, so it gets a log line but no notice.
    if (reason == services::kUserCancelled) {
        engine().log().Info(line);
        return;
    }
    engine().log().Error(line);
    NoticeToast::Tell(engine(), notice::kPurchaseFailed);
}

void ItemPurchaserManager::Register(engine::Registry& registry) {
    using Purchaser = ItemPurchaserManager;
    // Both ways of buying share the name BuyProductID here; the JSON value goes to Buy, which
    // picks the way by its type.
    registry.Add<Purchaser>()
        .StaticProperty("Instance", [](engine::Engine& e) { return Purchaser::InstanceHandle(e); })
        .StaticProperty("iapItems", [] { return Purchaser::CatalogueJson(); })
        .StaticProperty("coinsAmount",
                        [] { return std::vector<int32_t>(Purchaser::kCoinsAmount.begin(), Purchaser::kCoinsAmount.end()); })
        // Events are not values: the driver sees how many handlers it holds (the do-nothing one included).
        .StaticProperty("OnIAPInitialize",
                        [](engine::Engine& e) { return Purchaser::Static(e).OnIAPInitialize.HandlerCount(); })
        .Operation("IsInitialized", &Purchaser::IsInitialized)
        // A text buys by identifier, a number by catalogue position.
        .Operation("BuyProductID", [](Purchaser& p, nlohmann::json product) { p.Buy(product); })
        .Operation("RestorePurchases", &Purchaser::RestorePurchases);
}

}  // namespace game
