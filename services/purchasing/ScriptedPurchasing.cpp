/*
 * Plays the store under a script's control: the game's calls are recorded, and the script's
 * actions produce the outcomes. Initialize and Restore each raise a pending flag that the matching
 * action needs and clears, while complete, pending and fail may come without a recorded purchase.
 * Complete is the shared path for new and restored purchases; it keeps them in unconfirmed_ until
 * Confirm names their transaction. Actions check their fields before they change state or notify
 * the listener, so a refused command leaves both alone.
 */
#include "services/purchasing/ScriptedPurchasing.h"

#include <algorithm>

#include "engine/json/JsonFields.h"

namespace services {

namespace {

using engine::JsonField;
using engine::JsonType;
using nlohmann::json;

// An absent key gives the fallback. A value that is not a string would make get throw, so callers
// first run CheckActionFields with the key declared as a string.
std::string Text(const json& command, const char* key, std::string fallback = {}) {
    const auto it = command.find(key);
    return it == command.end() ? fallback : it->get<std::string>();
}

// The fields the actions share.
constexpr JsonField kProduct{.name = "product", .type = JsonType::String, .required = true, .nonEmpty = true};
// Since an empty token is refused here, an empty result from Text means that the script gave none
// and one has to be made.
constexpr JsonField kToken{.name = "transaction", .type = JsonType::String, .nonEmpty = true};
constexpr JsonField kReason{.name = "reason", .type = JsonType::String};
constexpr JsonField kIds{.name = "products", .type = JsonType::Array, .required = true};

}  // namespace

// One table serves both the list of names and the dispatch, so a new action needs just one entry
// here. The array is static because the returned span points into it.
std::span<const ScriptedPurchasing::Action> ScriptedPurchasing::Actions() {
    static constexpr Action kActions[] = {
        {"initialize", &ScriptedPurchasing::ActInitialize}, {"available", &ScriptedPurchasing::ActAvailable},
        {"complete", &ScriptedPurchasing::ActComplete},     {"pending", &ScriptedPurchasing::ActPending},
        {"fail", &ScriptedPurchasing::ActFail},             {"restore", &ScriptedPurchasing::ActRestore},
        {"unconfirmed", &ScriptedPurchasing::ActUnconfirmed},
    };
    return kActions;
}

std::vector<std::string_view> ScriptedPurchasing::actions() const {
    std::vector<std::string_view> names;
    for (const Action& entry : Actions()) names.push_back(entry.name);
    return names;
}

void ScriptedPurchasing::SetListener(PurchasingListener* listener) {
    listener_ = listener;
    if (listener_ && initialized_) DeliverUnconfirmed();
}

// Nothing is answered here: the listener hears the result when the script runs its "initialize"
// action.
void ScriptedPurchasing::Initialize(const std::vector<ProductDefinition>& products) {
    json list = json::array();
    for (const ProductDefinition& product : products)
        list.push_back({{"id", product.id}, {"kind", ProductKindName(product.kind)}});
    RecordCall({{"call", "initialize"}, {"products", std::move(list)}});
    declared_ = products;
    initializePending_ = true;
}

bool ScriptedPurchasing::IsPurchasable(std::string_view product) const {
    if (!initialized_) return false;
    // Once the script has named the products for sale, that set alone decides, even for an
    // undeclared product. An empty set sells nothing, whereas an unset one sells what was
    // declared.
    if (sold_) return sold_->contains(product);
    return std::any_of(declared_.begin(), declared_.end(), [&](const ProductDefinition& p) { return p.id == product; });
}

std::string ScriptedPurchasing::PriceText(std::string_view product) const {
    const auto it = prices_.find(product);
    return it == prices_.end() || !IsPurchasable(product) ? std::string() : it->second;
}

// Recording is the whole effect; the script follows with "complete", "pending" or "fail".
void ScriptedPurchasing::Purchase(std::string_view product) { RecordCall({{"call", "purchase"}, {"product", product}}); }

void ScriptedPurchasing::Confirm(std::string_view product, std::string_view transaction) {
    RecordCall({{"call", "confirm"}, {"product", product}, {"transaction", transaction}});
    // The transaction alone picks the entry, whatever product is named; an unknown token is
    // recorded as a call but erases nothing.
    std::erase_if(unconfirmed_, [&](const Delivery& d) { return d.transaction == transaction; });
}

void ScriptedPurchasing::Restore() {
    RecordCall({{"call", "restore"}});
    restorePending_ = true;
}

// Without a token the counter supplies one: "transaction-1", then "transaction-2". Completing the
// same token twice keeps a single entry but notifies the listener both times, which lets a script
// play a repeated delivery.
bool ScriptedPurchasing::Complete(const std::string& product, std::string transaction, json* value) {
    if (transaction.empty()) transaction = "transaction-" + std::to_string(nextToken_++);
    const bool known = std::any_of(unconfirmed_.begin(), unconfirmed_.end(),
                                   [&](const Delivery& d) { return d.transaction == transaction; });
    // The entry is stored before the listener is told, because a Confirm from inside the callback
    // must find it to erase. With no listener set it stays here for a later delivery.
    if (!known) unconfirmed_.push_back({product, transaction});
    if (value) *value = {{"product", product}, {"transaction", transaction}};
    if (listener_) listener_->OnPurchaseCompleted(product, transaction);
    return true;
}

void ScriptedPurchasing::DeliverUnconfirmed() {
    // A copy: the listener confirms (and so erases) while this walks.
    const std::vector<Delivery> waiting = unconfirmed_;
    // The listener is tested on each turn, as a callback may clear or replace it through
    // SetListener.
    for (const Delivery& delivery : waiting)
        if (listener_) listener_->OnPurchaseCompleted(delivery.product, delivery.transaction);
}

bool ScriptedPurchasing::OnAction(std::string_view action, const json& command, json* value, std::string* error) {
    for (const Action& entry : Actions())
        if (entry.name == action) return (this->*entry.run)(action, command, value, error);
    // Names not in the table go to the base class.
    return ScriptedService::OnAction(action, command, value, error);
}

bool ScriptedPurchasing::ActInitialize(std::string_view action, const json& command, json* value,
                                       std::string* error) {
    if (!CheckActionFields(command, action, {{.name = "ok", .type = JsonType::Boolean, .required = true}, kReason},
                           error))
        return false;
    if (!initializePending_) return Refuse(action, "no initialisation is pending", error);
    // Cleared ahead of the callbacks, so that an Initialize called from within one stays pending
    // for the next answer.
    initializePending_ = false;
    if (value) *value = nullptr;
    if (command.at("ok").get<bool>()) {
        initialized_ = true;
        if (listener_) listener_->OnInitialized();
        // Purchases completed before the initialisation and still unconfirmed are delivered now,
        // after OnInitialized.
        DeliverUnconfirmed();
    } else if (listener_) {
        listener_->OnInitializeFailed(Text(command, "reason", std::string(kPurchasingUnavailable)));
    }
    return true;
}

bool ScriptedPurchasing::ActAvailable(std::string_view action, const json& command, json* value,
                                      std::string* error) {
    if (!CheckActionFields(command, action, {kIds, {.name = "prices", .type = JsonType::Object}}, error)) return false;
    // Both lists are built aside and moved in at the end, so a bad identifier or price leaves the
    // earlier ones in force. Each successful command replaces both: leaving out "prices" clears
    // the old price texts.
    std::set<std::string, std::less<>> sold;
    for (const json& id : command.at("products")) {
        if (!id.is_string()) return Refuse(action, "\"products\" must be an array of product identifiers", error);
        sold.insert(id.get<std::string>());
    }
    std::map<std::string, std::string, std::less<>> prices;
    const json given = command.value("prices", json::object());
    for (const auto& [id, price] : given.items()) {
        if (!price.is_string()) return Refuse(action, "\"prices\" must map product identifiers to price texts", error);
        prices.emplace(id, price.get<std::string>());
    }
    sold_ = std::move(sold);
    prices_ = std::move(prices);
    if (value) *value = nullptr;
    return true;
}

bool ScriptedPurchasing::ActComplete(std::string_view action, const json& command, json* value,
                                     std::string* error) {
    if (!CheckActionFields(command, action, {kProduct, kToken}, error)) return false;
    return Complete(command.at("product").get<std::string>(), Text(command, "transaction"), value);
}

bool ScriptedPurchasing::ActPending(std::string_view action, const json& command, json* value,
                                    std::string* error) {
    if (!CheckActionFields(command, action, {kProduct, kToken}, error)) return false;
    std::string transaction = Text(command, "transaction");
    // Draws from the same counter as Complete, and the token is not kept in unconfirmed_. To
    // finish this purchase the script passes the returned token on: after a pending
    // "transaction-1", a "complete" without a token would become "transaction-2".
    if (transaction.empty()) transaction = "transaction-" + std::to_string(nextToken_++);
    const std::string id = command.at("product").get<std::string>();
    if (value) *value = {{"product", id}, {"transaction", transaction}};
    if (listener_) listener_->OnPurchasePending(id, transaction);
    return true;
}

bool ScriptedPurchasing::ActFail(std::string_view action, const json& command, json* value,
                                 std::string* error) {
    if (!CheckActionFields(command, action, {kProduct, kReason}, error)) return false;
    if (value) *value = nullptr;
    // A failure leaves unconfirmed_ untouched, so purchases completed earlier for the same product
    // are still delivered again.
    if (listener_)
        listener_->OnPurchaseFailed(command.at("product").get<std::string>(),
                                    Text(command, "reason", std::string(kUserCancelled)));
    return true;
}

bool ScriptedPurchasing::ActRestore(std::string_view action, const json& command, json* value,
                                    std::string* error) {
    if (!CheckActionFields(
            command, action,
            {kIds, {.name = "transactions", .type = JsonType::Array}, {.name = "ok", .type = JsonType::Boolean}},
            error))
        return false;
    if (!restorePending_) return Refuse(action, "no restore is pending", error);
    const json& products = command.at("products");
    const json transactions = command.value("transactions", json::array());
    // The whole input is checked before the first delivery, so a bad entry cannot leave a restore
    // half done. Transactions beyond the last product are neither checked nor used.
    for (size_t i = 0; i < products.size(); ++i) {
        if (!products[i].is_string() || (i < transactions.size() && !transactions[i].is_string()))
            return Refuse(action, "\"products\" and \"transactions\" must be arrays of texts", error);
    }
    // A refused command above leaves the restore pending for another try. Clearing it before the
    // callbacks keeps a Restore made from inside one pending in its turn.
    restorePending_ = false;
    const bool ok = command.value("ok", true);
    json delivered = json::array();
    // A failed restore delivers nothing.
    for (size_t i = 0; ok && i < products.size(); ++i) {
        const std::string id = products[i].get<std::string>();
        // A restored purchase keeps the token it was bought with; without one given, one token per product.
        std::string transaction = i < transactions.size() ? transactions[i].get<std::string>() : "restored-" + id;
        json one;
        // Restored purchases also wait in unconfirmed_ for a Confirm; a token already waiting
        // there is not added twice.
        Complete(id, std::move(transaction), &one);
        delivered.push_back(std::move(one));
    }
    if (listener_) listener_->OnRestoreFinished(ok);
    if (value) *value = std::move(delivered);
    return true;
}

bool ScriptedPurchasing::ActUnconfirmed(std::string_view action, const json& command, json* value,
                                        std::string* error) {
    if (!CheckActionFields(command, action, {}, error)) return false;
    json list = json::array();
    // Lists the waiting purchases in the order they were first completed, without delivering or
    // removing them.
    for (const Delivery& d : unconfirmed_) list.push_back({{"product", d.product}, {"transaction", d.transaction}});
    if (value) *value = std::move(list);
    return true;
}

}  // namespace services
