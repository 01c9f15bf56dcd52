#pragma once
// The purchasing double ("iap"): the script answers the initialisation, says which products the store sells (all the
// declared ones until it says otherwise) and, optionally, their prices ("available" with "prices": {id: text}),
// delivers completed, pending and failed purchases and answers restores.
// Calls: initialize (products), purchase (product), confirm (product, transaction), restore.
//
// Like a real store it keeps each completed purchase until the game confirms it, and delivers the unconfirmed ones
// again when a new listener is set after a successful initialisation. A restore delivers each product it names
// under its transaction (the one given, else "restored-<product>"), unless it answers "ok": false.
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "services/ScriptedService.h"
#include "services/purchasing/Purchasing.h"

namespace services {

class ScriptedPurchasing final : public Purchasing, public ScriptedService {
public:
    // A store without an explicit restore (Google Play's kind) answers CanRestore() false.
    explicit ScriptedPurchasing(bool canRestore = true, std::string platform = "Scripted")
        : canRestore_(canRestore), platform_(std::move(platform)) {}

    std::string_view serviceName() const override { return "iap"; }

    void SetListener(PurchasingListener* listener) override;
    void Initialize(const std::vector<ProductDefinition>& products) override;
    bool IsPurchasable(std::string_view product) const override;
    std::string PriceText(std::string_view product) const override;
    void Purchase(std::string_view product) override;
    void Confirm(std::string_view product, std::string_view transaction) override;
    bool CanRestore() const override { return canRestore_; }
    std::string_view platformName() const override { return platform_; }
    void Restore() override;

protected:
    std::vector<std::string_view> actions() const override;
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    struct Delivery {
        std::string product;
        std::string transaction;
    };

    // The driver's actions, by name; each runs as OnAction would.
    using Handler = bool (ScriptedPurchasing::*)(std::string_view, const nlohmann::json&, nlohmann::json*,
                                                 std::string*);
    struct Action {
        std::string_view name;
        Handler run;
    };
    static std::span<const Action> Actions();
    bool ActInitialize(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActAvailable(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActComplete(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActPending(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActFail(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActRestore(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);
    bool ActUnconfirmed(std::string_view, const nlohmann::json&, nlohmann::json*, std::string*);

    bool Complete(const std::string& product, std::string transaction, nlohmann::json* value);
    void DeliverUnconfirmed();

    const bool canRestore_;
    const std::string platform_;
    PurchasingListener* listener_ = nullptr;
    bool initializePending_ = false;
    bool initialized_ = false;
    bool restorePending_ = false;
    std::optional<std::set<std::string, std::less<>>> sold_;  // nullopt: every declared product
    std::map<std::string, std::string, std::less<>> prices_;
    std::vector<ProductDefinition> declared_;
    std::vector<Delivery> unconfirmed_;
    uint64_t nextToken_ = 1;
};

}  // namespace services
