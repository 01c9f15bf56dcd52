#pragma once
// The in-app purchasing service the game sells through. The game declares its products once (Initialize), learns the
// answer and every purchase outcome through its listener, and confirms each completed purchase (Confirm) only after
// its grant is saved: until then the store keeps the purchase and delivers it again (at the next start, or when a
// listener is set), so a purchase is never paid for and lost.
//
// Every notification comes on the engine's main thread, from a call of the game or between frames.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class ProductKind { Consumable, NonConsumable };

// The failure reasons that are a store's normal answers rather than faults: the platform has no store, and the
// player cancelled.
inline constexpr std::string_view kPurchasingUnavailable = "PurchasingUnavailable";
inline constexpr std::string_view kUserCancelled = "UserCancelled";

// "consumable" or "nonconsumable", as scripts write them.
std::string_view ProductKindName(ProductKind kind);

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

class PurchasingListener {
public:
    virtual ~PurchasingListener() = default;

    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(std::string_view reason) = 0;
    // Paid for: a new purchase, one delivered again, or a restored one. `transaction` is the store's token for it,
    // the same on every delivery of the same purchase.
    virtual void OnPurchaseCompleted(std::string_view product, std::string_view transaction) = 0;
    // Waiting for payment (a deferred or slow payment method); a completion follows once it is paid.
    virtual void OnPurchasePending(std::string_view product, std::string_view transaction) = 0;
    virtual void OnPurchaseFailed(std::string_view product, std::string_view reason) = 0;
    // A restore asked for by Restore() has finished; its purchases came before as completions.
    virtual void OnRestoreFinished(bool ok) = 0;
};

// Where a store that asks the player to confirm each purchase shows its dialog: the game draws it. `answer` is called
// once, true for "buy" and false for "cancel".
class PurchasePrompt {
public:
    virtual ~PurchasePrompt() = default;
    virtual void Ask(std::string_view product, std::function<void(bool confirmed)> answer) = 0;
};

class Purchasing {
public:
    virtual ~Purchasing() = default;

    // The dialog a confirming store asks through; null: none (such a store then refuses purchases). Stores that
    // confirm on their own ignore it.
    virtual void SetPrompt(PurchasePrompt* /*prompt*/) {}

    // The listener that hears every notification; null: none (the store keeps what it would deliver).
    virtual void SetListener(PurchasingListener* listener) = 0;
    // Declares the catalogue; the answer comes as OnInitialized or OnInitializeFailed.
    virtual void Initialize(const std::vector<ProductDefinition>& products) = 0;
    // The store knows the product and sells it now.
    virtual bool IsPurchasable(std::string_view product) const = 0;
    // The product's price as the store shows it ("0.99$"); empty when the store gives none (or sells nothing now).
    virtual std::string PriceText(std::string_view /*product*/) const { return {}; }
    virtual void Purchase(std::string_view product) = 0;
    // The game has durably applied this purchase; the store need not deliver it again.
    virtual void Confirm(std::string_view product, std::string_view transaction) = 0;
    // Whether the store restores earlier purchases on request, and the platform's name for the log when it does not.
    virtual bool CanRestore() const = 0;
    virtual std::string_view platformName() const = 0;
    virtual void Restore() = 0;
};

}  // namespace services
