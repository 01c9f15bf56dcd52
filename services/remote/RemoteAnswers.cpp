/*
 * Turns the text of a database or storage answer into keys or a download address, stopping at the
 * first problem with the reason in `error`. Size, depth, count and length are each held to
 * RemoteLimits on the way. A failure carries no partial result: keys collected before a bad one
 * are dropped.
 */
#include "services/remote/RemoteAnswers.h"

#include "engine/json/JsonDescribe.h"
#include "engine/json/ParseJson.h"
#include "services/network/Url.h"

namespace services {

DatabaseKeys FailedKeys(std::string why) { return DatabaseKeys{{}, std::move(why)}; }

DatabaseKeys ReadDatabaseKeys(std::string_view text, const RemoteLimits& limits) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > limits.keysBytes)
        return FailedKeys("the database answer is larger than " + std::to_string(limits.keysBytes) + " bytes");
    std::string why;
    // The ordered parser keeps the members as the text lists them; plain nlohmann::json would sort
    // them by name and lose the order that DatabaseKeys promises.
    const std::optional<nlohmann::ordered_json> root = engine::ParseOrderedJson(text, limits.jsonDepth, &why);
    if (!root) return FailedKeys("the database answer is not JSON: " + why);
    if (root->is_null()) return {};  // an empty root
    if (!root->is_object()) return FailedKeys("the database root " + engine::MustBe("an object of codes", *root));
    if (root->size() > limits.maxKeys)
        return FailedKeys("the database root has " + std::to_string(root->size()) + " children, more than " +
                          std::to_string(limits.maxKeys));
    DatabaseKeys answer;
    answer.keys.reserve(root->size());
    for (const auto& [key, value] : root->items()) {
        // One bad key fails the whole read, it is not skipped. The length is in bytes, not
        // characters: with the default limit 128 bytes pass and 129 do not.
        if (key.empty() || key.size() > limits.maxKeyBytes)
            return FailedKeys("a database key is empty or longer than " + std::to_string(limits.maxKeyBytes) +
                              " bytes");
        answer.keys.push_back(key);
    }
    return answer;
}

StorageAddress ReadStorageAddress(std::string_view text, std::string_view bucket, std::string_view name,
                                  const RemoteLimits& limits) {
    auto fail = [](std::string why) { return StorageAddress{{}, std::move(why)}; };
    std::string why;
    const std::optional<nlohmann::json> meta = engine::ParseJson(text, limits.jsonDepth, &why);
    if (!meta) return fail("the storage answer is not JSON: " + why);
    if (!meta->is_object()) return fail("the storage answer " + engine::MustBe("an object", *meta));
    // For bucket B, name acme.png and tokens "t1,t2" the result is
    // B/o/acme.png?alt=media&token=t1. Without the query it would be the address that RestStorage
    // asks for the file's metadata.
    std::string url = std::string(bucket) + "/o/" + EscapeUrlPart(name) + "?alt=media";
    if (const auto tokens = meta->find("downloadTokens"); tokens != meta->end()) {
        if (!tokens->is_string()) return fail("the storage answer's downloadTokens " + engine::MustBe("a text", *tokens));
        const std::string& all = tokens->get_ref<const std::string&>();
        // With no comma, find gives npos and substr takes the whole text. A list that is empty or
        // starts with a comma adds no token, and the address is still returned.
        const std::string first = all.substr(0, all.find(','));
        if (!first.empty()) url += "&token=" + EscapeUrlPart(first);
    }
    // Measured on the finished address, since escaping can make the name and token longer than
    // they were.
    if (url.size() > limits.addressBytes)
        return fail("the download address is longer than " + std::to_string(limits.addressBytes) + " bytes");
    return StorageAddress{std::move(url), {}};
}

}  // namespace services
