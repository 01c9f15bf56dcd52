#pragma once
// Purchasing on the desktop, which has no payment provider: initialisation fails with "PurchasingUnavailable" and
// nothing can be bought. With the settings' sandbox store on, it is a store of its own for trying the shop out: every
// declared product is for sale, each purchase is confirmed by the player in the game's dialog (PurchasePrompt), and no
// money moves; its prices are the settings' (sandboxPrices). Its ledger lives in the preference store under
// "SandboxStore.": purchases not yet confirmed by the game (delivered again at the next start) and the unlocks owned
// (delivered again by a restore). Like a real store it never sells an unlock twice: buying one that is owned delivers
// the owned purchase again, free, as a restore would.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/log/LineSink.h"
#include "services/purchasing/Purchasing.h"

namespace engine {
class PreferenceStore;
}

namespace services {

class DesktopPurchasing final : public Purchasing {
public:
    static constexpr std::string_view kUnavailable = kPurchasingUnavailable;
    static constexpr std::string_view kLedgerPrefix = "SandboxStore.";

    using Prices = std::map<std::string, std::string, std::less<>>;

    // `store` must outlive this.
    DesktopPurchasing(bool sandbox, engine::PreferenceStore& store, engine::LineSink onError, Prices prices = {})
        : sandbox_(sandbox), store_(store), onError_(std::move(onError)), prices_(std::move(prices)) {}

    void SetPrompt(PurchasePrompt* prompt) override { prompt_ = prompt; }
    void SetListener(PurchasingListener* listener) override;
    void Initialize(const std::vector<ProductDefinition>& products) override;
    bool IsPurchasable(std::string_view product) const override;
    std::string PriceText(std::string_view product) const override;
    void Purchase(std::string_view product) override;
    void Confirm(std::string_view product, std::string_view transaction) override;
    bool CanRestore() const override { return sandbox_; }
    std::string_view platformName() const override { return "LinuxPlayer"; }
    void Restore() override;

private:
    const ProductDefinition* Find(std::string_view product) const;
    void DeliverUnconfirmed();
    void Deliver(const std::string& product, const std::string& transaction);
    void SaveLedger();

    const bool sandbox_;
    engine::PreferenceStore& store_;
    engine::LineSink onError_;
    const Prices prices_;
    PurchasePrompt* prompt_ = nullptr;
    PurchasingListener* listener_ = nullptr;
    bool initialized_ = false;
    std::vector<ProductDefinition> products_;
};

}  // namespace services
