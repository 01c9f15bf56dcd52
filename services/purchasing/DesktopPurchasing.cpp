/*
 * Keeps a purchase ledger in the preference store and replays it to the listener. A confirmed
 * prompt writes an unconfirmed entry, saves, and then delivers. Confirm removes that entry and,
 * for a non-consumable, writes an owned one in its place. Initialize and SetListener deliver the
 * unconfirmed entries again, while Restore and a repeated Purchase read the owned ones. Products
 * must be declared through Initialize before a purchase can go ahead.
 */
#include "services/purchasing/DesktopPurchasing.h"

#include "engine/store/PreferenceStore.h"

namespace services {

namespace {

constexpr std::string_view kUnconfirmed = "SandboxStore.unconfirmed.";  // + token: the product
constexpr std::string_view kOwned = "SandboxStore.owned.";              // + product: the token it was bought with
// Holds the number for the next token; it starts with neither prefix above, so the scan for
// unconfirmed entries skips it.
constexpr std::string_view kNextToken = "SandboxStore.next";

std::string Key(std::string_view prefix, std::string_view rest) { return std::string(prefix) + std::string(rest); }

}  // namespace

// The pointer leads into products_, so it is good only until the next Initialize replaces that
// list.
const ProductDefinition* DesktopPurchasing::Find(std::string_view product) const {
    for (const ProductDefinition& p : products_)
        if (p.id == product) return &p;
    return nullptr;
}

void DesktopPurchasing::SetListener(PurchasingListener* listener) {
    listener_ = listener;
    if (listener_ && initialized_) DeliverUnconfirmed();
}

void DesktopPurchasing::Initialize(const std::vector<ProductDefinition>& products) {
    if (!sandbox_) {
        if (listener_) listener_->OnInitializeFailed(kUnavailable);
        return;
    }
    // The catalogue and the flag are set before the listener hears of it, so it can ask for prices
    // or purchase from inside OnInitialized.
    products_ = products;
    initialized_ = true;
    if (listener_) listener_->OnInitialized();
    DeliverUnconfirmed();
}

bool DesktopPurchasing::IsPurchasable(std::string_view product) const { return initialized_ && Find(product); }

std::string DesktopPurchasing::PriceText(std::string_view product) const {
    if (!IsPurchasable(product)) return {};
    const auto it = prices_.find(product);
    return it == prices_.end() ? std::string() : it->second;
}

void DesktopPurchasing::Deliver(const std::string& product, const std::string& transaction) {
    if (listener_) listener_->OnPurchaseCompleted(product, transaction);
}

void DesktopPurchasing::DeliverUnconfirmed() {
    // The pairs are gathered before the first delivery, because a listener that confirms at once
    // deletes the entries being walked.
    std::vector<std::pair<std::string, std::string>> waiting;
    for (const engine::PreferenceStore::Entry& entry : store_.Entries())
        if (entry.key.starts_with(kUnconfirmed))
            if (const auto* product = std::get_if<std::string>(&entry.value))
                waiting.emplace_back(*product, entry.key.substr(kUnconfirmed.size()));
    for (const auto& [product, transaction] : waiting) Deliver(product, transaction);
}

void DesktopPurchasing::SaveLedger() {
    // The ledger shares the game's store, and its Save makes the game's pending changes durable too: that is fine,
    // as the game saves at least as often.
    if (!store_.Save()) onError_("sandbox store: its ledger could not be saved");
}

void DesktopPurchasing::Purchase(std::string_view product) {
    const ProductDefinition* definition = initialized_ ? Find(product) : nullptr;
    if (!definition) {
        if (listener_) listener_->OnPurchaseFailed(product, "ProductUnavailable");
        return;
    }
    // An owned unlock skips the prompt and comes back under its first token. A Confirm for it then
    // finds no unconfirmed entry and changes nothing.
    if (definition->kind == ProductKind::NonConsumable)
        if (std::optional<std::string> token = store_.GetString(Key(kOwned, definition->id))) {
            Deliver(definition->id, *token);
            return;
        }
    if (!prompt_) {
        if (listener_) listener_->OnPurchaseFailed(product, kUnavailable);
        return;
    }
    // The id is copied because the answer may come after the caller's view has gone; this object
    // must still exist by then.
    prompt_->Ask(product, [this, id = definition->id](bool confirmed) {
        if (!confirmed) {
            if (listener_) listener_->OnPurchaseFailed(id, kUserCancelled);
            return;
        }
        // With no counter stored, the first purchase gets "sandbox-1" and leaves 2 behind, under
        // the key "SandboxStore.unconfirmed.sandbox-1".
        const int64_t number = store_.GetInt(kNextToken, 1);
        store_.SetInt(kNextToken, number + 1);
        const std::string transaction = "sandbox-" + std::to_string(number);
        store_.SetString(Key(kUnconfirmed, transaction), id);
        // Saving comes before delivery, so a purchase the game has heard of is already in the
        // ledger if the program stops before Confirm.
        SaveLedger();
        Deliver(id, transaction);
    });
}

void DesktopPurchasing::Confirm(std::string_view product, std::string_view transaction) {
    const std::string key = Key(kUnconfirmed, transaction);
    // A token already confirmed, or one never issued, is ignored without a save.
    if (!store_.HasKey(key)) return;
    store_.DeleteKey(key);
    if (const ProductDefinition* definition = Find(product); definition && definition->kind == ProductKind::NonConsumable)
        store_.SetString(Key(kOwned, product), transaction);
    SaveLedger();
}

// Walks the declared products, so before Initialize it reports a finished restore with nothing
// delivered.
void DesktopPurchasing::Restore() {
    if (!listener_) return;
    for (const ProductDefinition& product : products_)
        if (std::optional<std::string> token = store_.GetString(Key(kOwned, product.id)))
            Deliver(product.id, *token);
    listener_->OnRestoreFinished(true);
}

}  // namespace services
