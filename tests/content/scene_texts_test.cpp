// The scenes' shaped labels: a text the layout ships shaped (its ArabicTextFixer says so) is the display form of the
// text the fixer keeps, so editing one without the other shows up here, and it draws exactly that text: nothing the
// shaper drops (harakat) or changes (digits) was in it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/ArabicShaper.h"
#include "engine/text/DisplayForm.h"
#include "game/ui/GameTextShaping.h"
#include "game/ui/behaviours/ArabicTextFixer.h"
#include "tests/content/ContentFiles.h"
#include "tests/support/FileText.h"

namespace content {
namespace {

struct ShapedLabel {
    std::string where;  // "game.json /Canvas/..."
    std::string text;
    std::string originalText;
};

// The fields of the object's component of that type (an empty object when it has none set), or null without one.
std::optional<nlohmann::json> FieldsOf(const nlohmann::json& object, std::string_view type) {
    const auto components = object.find("components");
    if (components == object.end()) return std::nullopt;
    for (const nlohmann::json& component : *components)
        if (component.value("type", "") == type) return component.value("fields", nlohmann::json::object());
    return std::nullopt;
}

void CollectShaped(const nlohmann::json& object, const std::string& path, std::vector<ShapedLabel>* out) {
    const std::string here = path + "/" + object.value("name", "");
    const std::optional<nlohmann::json> fixer = FieldsOf(object, game::ArabicTextFixer::kTypeName);
    if (fixer && fixer->value("textFixed", 0) == game::ArabicTextFixer::kShaped) {
        const nlohmann::json label = FieldsOf(object, "Text").value_or(nlohmann::json::object());
        out->push_back({here, label.value("text", ""), fixer->value("originalText", "")});
    }
    if (const auto children = object.find("children"); children != object.end())
        for (const nlohmann::json& child : *children) CollectShaped(child, here, out);
}

TEST(SceneTexts, AShippedShapedLabelIsTheDisplayFormOfItsOriginalAndDrawsIt) {
    for (const std::string& scene : FileStems(::test::ShippedAssets() / "scenes", ".json")) {
        const auto file = ::test::ReadFile(::test::ShippedAssets() / "scenes" / (scene + ".json"));
        ASSERT_TRUE(file) << scene;
        const nlohmann::json document = nlohmann::json::parse(*file);
        std::vector<ShapedLabel> labels;
        for (const nlohmann::json& root : document.at("objects")) CollectShaped(root, "", &labels);
        for (const ShapedLabel& label : labels) {
            SCOPED_TRACE(scene + ".json " + label.where);
            EXPECT_EQ(engine::ShapeArabic(label.originalText, game::kGameTextShaping), std::optional(label.text));
            EXPECT_EQ(engine::FormOf(label.text), engine::TextForm::Display);
            EXPECT_EQ(engine::DisplayToLogical(label.text), std::optional(label.originalText));
        }
    }
}

}  // namespace
}  // namespace content
