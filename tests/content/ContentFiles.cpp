/*
 * Reads the shipped assets and plain list files from disk for the content tests, keeping nothing
 * between calls. The catalogue and scene readers answer nullopt and explain through the caller's
 * error string, which SceneText writes without a null check. The line and file-name readers have
 * no error channel: a path that cannot be opened gives an empty list.
 */
#include "tests/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/FileText.h"

namespace content {

std::optional<game::Catalogue> ShippedCatalogue(std::string* error) {
    return game::LoadCatalogueFile(::test::ShippedAssets() / "levels.json", "assets/levels.json", error);
}

std::vector<std::string> ReadListLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // getline drops only the line feed, so a CRLF file leaves a carriage return; removing it
        // first lets the next test see such a line as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> SceneText(const std::string& scene, std::string_view objectPath, std::string* error) {
    const std::filesystem::path file = ::test::ShippedAssets() / "scenes" / (scene + ".json");
    const auto text = ::test::ReadFile(file);
    // With exceptions off, malformed JSON gives a discarded value, so it fails the object check
    // below just as an unreadable file does.
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!document.is_object()) {
        *error = file.string() + " cannot be read as a scene";
        return std::nullopt;
    }
    // Down the path by names, the first object of each name, as the driver finds "/A/B".
    const nlohmann::json* objects = document.contains("objects") ? &document.at("objects") : nullptr;
    const nlohmann::json* found = nullptr;
    // "/Canvas/Box" takes "Canvas" and leaves "/Box", then takes "Box" and leaves nothing, which
    // ends the walk.
    for (std::string_view rest = objectPath; !rest.empty();) {
        if (rest.front() == '/') rest.remove_prefix(1);
        const std::string_view name = rest.substr(0, rest.find('/'));
        rest.remove_prefix(name.size());
        // Cleared at each step so a missing child is not mistaken for its parent, matched one step
        // earlier.
        found = nullptr;
        if (objects && objects->is_array())
            for (const nlohmann::json& object : *objects)
                if (object.is_object() && object.value("name", "") == name) {
                    found = &object;
                    break;
                }
        if (!found) {
            *error = file.string() + " has no " + std::string(objectPath);
            return std::nullopt;
        }
        objects = found->contains("children") ? &found->at("children") : nullptr;
    }
    if (found && found->contains("components") && found->at("components").is_array())
        for (const nlohmann::json& component : found->at("components"))
            if (component.is_object() && component.value("type", "") == "Text" && component.contains("fields"))
                return component.at("fields").value("text", "");
    *error = file.string() + ": " + std::string(objectPath) + " has no Text";
    return std::nullopt;
}

std::vector<std::string> FileStems(const std::filesystem::path& dir, const std::string& extension) {
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            stems.push_back(entry.path().stem().string());
    // Directory iteration has no specified order.
    std::sort(stems.begin(), stems.end());
    return stems;
}

}  // namespace content
