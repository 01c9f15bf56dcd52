#include "services/purchasing/ScriptedPurchasing.h"

#include <algorithm>

#include "engine/json/JsonFields.h"

namespace services {

namespace {

using engine::JsonField;
using engine::JsonType;
using nlohmann::json;

std::string Text(const json& command, const char* key, std::string fallback = {}) {
    const auto it = command.find(key);
    return it == command.end() ? fallback : it->get<std::string>();
}

}  // namespace

std::vector<std::string_view> ScriptedPurchasing::actions() const {
    return {"initialize", "available", "complete", "pending", "fail", "restore", "unconfirmed"};
}

void ScriptedPurchasing::SetListener(PurchasingListener* listener) {
    listener_ = listener;
    if (listener_ && initialized_) DeliverUnconfirmed();
}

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
    if (sold_) return sold_->contains(product);
    return std::any_of(declared_.begin(), declared_.end(), [&](const ProductDefinition& p) { return p.id == product; });
}

std::string ScriptedPurchasing::PriceText(std::string_view product) const {
    const auto it = prices_.find(product);
    return it == prices_.end() || !IsPurchasable(product) ? std::string() : it->second;
}

void ScriptedPurchasing::Purchase(std::string_view product) { RecordCall({{"call", "purchase"}, {"product", product}}); }

void ScriptedPurchasing::Confirm(std::string_view product, std::string_view transaction) {
    RecordCall({{"call", "confirm"}, {"product", product}, {"transaction", transaction}});
    std::erase_if(unconfirmed_, [&](const Delivery& d) { return d.transaction == transaction; });
}

void ScriptedPurchasing::Restore() {
    RecordCall({{"call", "restore"}});
    restorePending_ = true;
}

bool ScriptedPurchasing::Complete(const std::string& product, std::string transaction, json* value) {
    if (transaction.empty()) transaction = "transaction-" + std::to_string(nextToken_++);
    const bool known = std::any_of(unconfirmed_.begin(), unconfirmed_.end(),
                                   [&](const Delivery& d) { return d.transaction == transaction; });
    if (!known) unconfirmed_.push_back({product, transaction});
    if (value) *value = {{"product", product}, {"transaction", transaction}};
    if (listener_) listener_->OnPurchaseCompleted(product, transaction);
    return true;
}

void ScriptedPurchasing::DeliverUnconfirmed() {
    // A copy: the listener confirms (and so erases) while this walks.
    const std::vector<Delivery> waiting = unconfirmed_;
    for (const Delivery& delivery : waiting)
        if (listener_) listener_->OnPurchaseCompleted(delivery.product, delivery.transaction);
}

bool ScriptedPurchasing::OnAction(std::string_view action, const json& command, json* value, std::string* error) {
    auto refuse = [&](std::string_view why) { return Refuse(action, why, error); };
    const JsonField product{.name = "product", .type = JsonType::String, .required = true, .nonEmpty = true};
    const JsonField token{.name = "transaction", .type = JsonType::String, .nonEmpty = true};
    const JsonField reason{.name = "reason", .type = JsonType::String};
    const JsonField ids{.name = "products", .type = JsonType::Array, .required = true};

    if (action == "initialize") {
        if (!CheckActionFields(command, action, {{.name = "ok", .type = JsonType::Boolean, .required = true}, reason}, error))
            return false;
        if (!initializePending_) return refuse("no initialisation is pending");
        initializePending_ = false;
        if (value) *value = nullptr;
        if (command.at("ok").get<bool>()) {
            initialized_ = true;
            if (listener_) listener_->OnInitialized();
            DeliverUnconfirmed();
        } else if (listener_) {
            listener_->OnInitializeFailed(Text(command, "reason", std::string(kPurchasingUnavailable)));
        }
        return true;
    }
    if (action == "available") {
        if (!CheckActionFields(command, action, {ids, {.name = "prices", .type = JsonType::Object}}, error))
            return false;
        std::set<std::string, std::less<>> sold;
        for (const json& id : command.at("products")) {
            if (!id.is_string()) return refuse("\"products\" must be an array of product identifiers");
            sold.insert(id.get<std::string>());
        }
        std::map<std::string, std::string, std::less<>> prices;
        const json given = command.value("prices", json::object());
        for (const auto& [id, price] : given.items()) {
            if (!price.is_string()) return refuse("\"prices\" must map product identifiers to price texts");
            prices.emplace(id, price.get<std::string>());
        }
        sold_ = std::move(sold);
        prices_ = std::move(prices);
        if (value) *value = nullptr;
        return true;
    }
    if (action == "complete") {
        if (!CheckActionFields(command, action, {product, token}, error)) return false;
        return Complete(command.at("product").get<std::string>(), Text(command, "transaction"), value);
    }
    if (action == "pending") {
        if (!CheckActionFields(command, action, {product, token}, error)) return false;
        std::string transaction = Text(command, "transaction");
        if (transaction.empty()) transaction = "transaction-" + std::to_string(nextToken_++);
        const std::string id = command.at("product").get<std::string>();
        if (value) *value = {{"product", id}, {"transaction", transaction}};
        if (listener_) listener_->OnPurchasePending(id, transaction);
        return true;
    }
    if (action == "fail") {
        if (!CheckActionFields(command, action, {product, reason}, error)) return false;
        if (value) *value = nullptr;
        if (listener_) listener_->OnPurchaseFailed(command.at("product").get<std::string>(),
                                                   Text(command, "reason", std::string(kUserCancelled)));
        return true;
    }
    if (action == "restore") {
        if (!CheckActionFields(command, action,
                         {ids, {.name = "transactions", .type = JsonType::Array},
                          {.name = "ok", .type = JsonType::Boolean}},
                         error))
            return false;
        if (!restorePending_) return refuse("no restore is pending");
        const json& products = command.at("products");
        const json transactions = command.value("transactions", json::array());
        for (size_t i = 0; i < products.size(); ++i) {
            if (!products[i].is_string() || (i < transactions.size() && !transactions[i].is_string()))
                return refuse("\"products\" and \"transactions\" must be arrays of texts");
        }
        restorePending_ = false;
        const bool ok = command.value("ok", true);
        json delivered = json::array();
        // A failed restore delivers nothing.
        for (size_t i = 0; ok && i < products.size(); ++i) {
            const std::string id = products[i].get<std::string>();
            // A restored purchase keeps the token it was bought with; without one given, one token per product.
            std::string transaction = i < transactions.size() ? transactions[i].get<std::string>() : "restored-" + id;
            json one;
            Complete(id, std::move(transaction), &one);
            delivered.push_back(std::move(one));
        }
        if (listener_) listener_->OnRestoreFinished(ok);
        if (value) *value = std::move(delivered);
        return true;
    }
    if (action == "unconfirmed") {
        if (!CheckActionFields(command, action, {}, error)) return false;
        json list = json::array();
        for (const Delivery& d : unconfirmed_) list.push_back({{"product", d.product}, {"transaction", d.transaction}});
        if (value) *value = std::move(list);
        return true;
    }
    return ScriptedService::OnAction(action, command, value, error);
}

}  // namespace services
