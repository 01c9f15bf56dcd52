#pragma once
// The one component that talks to the in-app purchasing service: it declares the product catalogue when the game
// scene starts, starts purchases and restores for the store buttons and the settings, and applies what a completed
// purchase grants. Every outcome is one line on the log.
//
// A grant is never lost and never made twice: the changed record and the purchase's transaction token (kept under
// "IAP.granted.<token>") are saved in one store transaction, and only then is the purchase confirmed to the service.
// A delivery whose token was granted before (the service delivering it again, or the game killed between the save and
// the confirmation) is confirmed without a second grant of coins; an unlock is applied again, as that is harmless and
// brings it back to a record that lost it (a restore after a reset). A purchase the game does not know, or one still
// waiting for payment, is left with the service unconfirmed.
//
// What the player asked for and did not get is told on screen (NoticeToast): a store that is not available, a
// product it does not sell, an unlock already owned (never sold again), a failed purchase or restore. Outcomes to be
// expected (a platform without a store, a purchase the player cancelled) are info lines; error lines are faults.
//
// The initialisation state and OnIAPInitialize are the engine's, so they outlive the component: a manager created
// again after the scene reloads finds the service initialised and does not initialise it again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Event.h"
#include "services/purchasing/Purchasing.h"

namespace engine {
class Registry;
}

namespace game {

struct CatalogueProduct {
    std::string_view id;
    services::ProductKind kind;
};

class ItemPurchaserManager : public engine::Component,
                             public engine::SingleInstance<ItemPurchaserManager>,
                             private services::PurchasingListener {
public:
    static constexpr std::string_view kTypeName = "ItemPurchaserManager";
    static constexpr std::string_view kGrantedPrefix = "IAP.granted.";
    // Far beyond any store's tokens; a longer one is refused rather than kept as a key.
    static constexpr size_t kMaxTokenBytes = 512;

    // The catalogue in its order: a product's position is the positional BuyProductID's index and, for the 21 coin
    // packs, the index into kCoinsAmount.
    static constexpr std::array<CatalogueProduct, 23> kCatalogue = {{
        {"1k", services::ProductKind::Consumable},           {"1m", services::ProductKind::Consumable},
        {"1m_offer", services::ProductKind::Consumable},     {"1m_special", services::ProductKind::Consumable},
        {"3k", services::ProductKind::Consumable},           {"8k", services::ProductKind::Consumable},
        {"8k_offer", services::ProductKind::Consumable},     {"11k", services::ProductKind::Consumable},
        {"13k_offer", services::ProductKind::Consumable},    {"13k_special", services::ProductKind::Consumable},
        {"35k", services::ProductKind::Consumable},          {"35k_offer", services::ProductKind::Consumable},
        {"35k_special", services::ProductKind::Consumable},  {"80k", services::ProductKind::Consumable},
        {"80k_offer", services::ProductKind::Consumable},    {"80k_special", services::ProductKind::Consumable},
        {"180k", services::ProductKind::Consumable},         {"200k_offer", services::ProductKind::Consumable},
        {"300k", services::ProductKind::Consumable},         {"300k_special", services::ProductKind::Consumable},
        {"400k_offer", services::ProductKind::Consumable},   {"double_time", services::ProductKind::NonConsumable},
        {"infinite_hints", services::ProductKind::NonConsumable},
    }};
    static constexpr std::array<int32_t, 21> kCoinsAmount = {
        1000,  1000000, 1000000, 1000000, 3000,   8000,   8000,   11000,  13000,  13000, 35000,
        35000, 35000,   80000,   80000,   80000,  180000, 200000, 300000, 300000, 400000};

    struct Statics {
        bool initialized = false;  // the service answered the initialisation with success
        engine::Event<bool> OnIAPInitialize;
        engine::Event<> OnPurchaseApplied;  // a purchase was granted (or an unlock applied again)
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

    // Instance(engine) is set when the manager is created.

    bool IsInitialized() const;
    // An unlock (double_time, infinite_hints) the saved record already holds.
    bool IsOwned(std::string_view productID);
    // The store's price of the product; empty when the store gives none.
    std::string PriceText(std::string_view productID) const;
    // Buys the catalogue product with this identifier (a text) or at this position (a number).
    void Buy(const nlohmann::json& product);
    void BuyProductID(std::string_view productID);
    void BuyProductAt(int32_t index);
    void RestorePurchases();

    // The catalogue as the driver shows it: [{"id","kind"}] in order.
    static nlohmann::json CatalogueJson();
    // The catalogue position of an identifier (exact, case-sensitive), -1 when it is not there.
    static int Position(std::string_view productID);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnInitialized() override;
    void OnInitializeFailed(std::string_view reason) override;
    void OnPurchaseCompleted(std::string_view product, std::string_view transaction) override;
    void OnPurchasePending(std::string_view product, std::string_view transaction) override;
    void OnPurchaseFailed(std::string_view product, std::string_view reason) override;
    void OnRestoreFinished(bool ok) override;

    // What the product at `position` grants, applied to the record and shown.
    void Grant(int position);
    services::Purchasing* Service() const;
};

}  // namespace game
