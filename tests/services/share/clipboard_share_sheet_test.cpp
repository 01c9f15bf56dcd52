// The desktop's share sheet: the subject and the text go on the clipboard, the player is shown the sheet and the log
// hears the title; with no clipboard, or one that refuses, the share fails with one line and nothing is shown.
#include "services/share/ClipboardShareSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FakeClipboard final : public engine::Clipboard {
public:
    std::string refusal;  // empty: takes the text
    std::vector<std::string> texts;
    bool SetText(std::string_view text, std::string* error) override {
        if (!refusal.empty()) {
            *error = refusal;
            return false;
        }
        texts.emplace_back(text);
        return true;
    }
};

class Stage final : public ShareStage {
public:
    std::vector<std::string> shown;
    void ShowSheet(const ShareRequest& request, std::string_view shared) override {
        shown.push_back(std::string(request.title) + ": " + std::string(shared));
    }
};

TEST(ClipboardShareSheet, PutsTheSubjectThenTheTextOnTheClipboard) {
    struct Case {
        std::string_view subject, text, expected;
    };
    const Case cases[] = {
        {"كلمور", "حللت اللغز", "كلمور\nحللت اللغز"},
        {"", "حللت اللغز", "حللت اللغز"},
        {"كلمور", "", "كلمور"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardShareSheet::ClipboardText({c.subject, c.text, "t"}), c.expected) << c.subject << c.text;
}

TEST(ClipboardShareSheet, SharesThroughTheClipboardOrFailsWithOneLine) {
    std::vector<std::string> errors, notices;
    FakeClipboard clipboard;
    Stage stage;
    ClipboardShareSheet sheet([&](const std::string& line) { errors.push_back(line); });
    sheet.SetStage(&stage);
    const ShareRequest request{"كلمور", "حللت اللغز", "شارك"};

    EXPECT_FALSE(sheet.Share(request));  // no clipboard attached yet
    EXPECT_THAT(errors, ElementsAre("share: this session has no clipboard, so nothing was shared"));

    sheet.Attach(&clipboard, [&](const std::string& title) { notices.push_back(title); });
    clipboard.refusal = "the clipboard is owned by another program";
    EXPECT_FALSE(sheet.Share(request));
    EXPECT_EQ(errors.back(), "share: the clipboard is owned by another program");
    EXPECT_THAT(notices, IsEmpty());
    EXPECT_THAT(stage.shown, IsEmpty());

    clipboard.refusal.clear();
    errors.clear();
    EXPECT_TRUE(sheet.Share(request));
    EXPECT_THAT(clipboard.texts, ElementsAre("كلمور\nحللت اللغز"));
    EXPECT_THAT(notices, ElementsAre("شارك"));
    EXPECT_THAT(stage.shown, ElementsAre("شارك: كلمور\nحللت اللغز"));
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
}  // namespace services
