// Each puzzle's answer against the Arabic name and keywords that CLDR (Debian's unicode-cldr-core) gives the emoji
// its picture shows: a second opinion that the word names the picture. Names and answers are compared folded
// (diacritics and direction marks dropped, the alef forms, teh marbuta and alef maksura merged, a leading ال
// dropped), as a whole or word by word. A puzzle that does not match is listed in cldr_exceptions.txt with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/content/ContentFiles.h"
#include "tests/support/FileText.h"
#include "engine/text/Utf8.h"

namespace content {
namespace {

const std::filesystem::path kCldr = KALIMOR_CLDR_DIR;
const std::filesystem::path kExceptions = std::filesystem::path(KALIMOR_TEST_DATA) / "content" / "cldr_exceptions.txt";

// Works on UTF-16 units so that each Arabic letter is one element to test or replace. Text that
// does not decode folds to the empty string.
std::u16string Fold(std::string_view text) {
    std::u16string folded;
    for (char16_t c : engine::Utf8ToUtf16(text, nullptr).value_or(u"")) {
        // Vowel signs and combining hamza, superscript alef, tatweel, then the invisible direction
        // marks, embeddings and isolates. An alef followed by a separate combining hamza (U+0654)
        // therefore ends as a bare alef, just like the precomposed letter below.
        const bool mark = (c >= u'\u064B' && c <= u'\u065F') || c == u'\u0670' || c == u'\u0640' || c == u'\u061C' ||
                          c == u'\u200E' || c == u'\u200F' || (c >= u'\u202A' && c <= u'\u202E') ||
                          (c >= u'\u2066' && c <= u'\u2069');
        if (mark) continue;
        if (c == u'\u0623' || c == u'\u0625' || c == u'\u0622') c = u'\u0627';
        if (c == u'\u0629') c = u'\u0647';
        if (c == u'\u0649') c = u'\u064A';
        folded.push_back(c);
    }
    // Runs after the marks are gone, so the length counts letters only. Six letters starting with
    // the article keep the last four; a three-letter word stays whole, since one letter would be
    // too little to compare.
    if (folded.size() > 3 && folded.starts_with(u"\u0627\u0644")) folded.erase(0, 2);
    return folded;
}

// Blank text has to return early: substr would throw on a start of npos.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string WithoutVariationSelector(std::string emoji) {
    // U+FE0F takes three bytes in UTF-8, hence the 3. Map keys and looked-up emoji both pass
    // through here, so one written with the selector still finds an entry written without it.
    for (size_t at; (at = emoji.find("\uFE0F")) != std::string::npos;) emoji.erase(at, 3);
    return emoji;
}

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Adds, for every emoji annotated in `file`, its name and keywords to *terms; sets *error when the file cannot be read.
void ReadAnnotations(const std::filesystem::path& file, std::map<std::string, std::vector<std::string>>* terms,
                     std::string* error) {
    // NONET keeps the parser from fetching anything over the network, and NOERROR stops libxml2
    // printing its own messages; a failure shows only as a null document.
    std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR));
    if (!doc) {
        *error = "cannot read " + file.string() + " (Debian package unicode-cldr-core)";
        return;
    }
    // A stack of nodes still to visit replaces recursion. The nodes belong to doc, which outlives
    // the loop.
    std::vector<xmlNode*> pending{xmlDocGetRootElement(doc.get())};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        for (xmlNode* child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
        // Tested after the children are pushed, so the elements that merely contain annotations
        // are still walked through.
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "annotation") != 0) continue;
        // Both libxml2 calls return copies that the caller must release with xmlFree.
        std::unique_ptr<xmlChar, decltype(xmlFree)> cp(xmlGetProp(node, BAD_CAST "cp"), xmlFree);
        std::unique_ptr<xmlChar, decltype(xmlFree)> text(xmlNodeGetContent(node), xmlFree);
        if (!cp || !text) continue;
        // Appends rather than assigns: CLDR gives an emoji's keywords and its spoken name in
        // separate elements with the same cp. A text of "a | b" adds "a" and "b".
        std::vector<std::string>& list = (*terms)[WithoutVariationSelector(reinterpret_cast<const char*>(cp.get()))];
        std::istringstream parts(reinterpret_cast<const char*>(text.get()));
        for (std::string part; std::getline(parts, part, '|');) list.push_back(Trim(part));
    }
}

// Each word is folded by itself, so an article inside a longer term is dropped too, which folding
// the whole term would not do. An answer of several words can match only a whole term. No terms
// means no match.
bool Matches(const std::string& answer, const std::vector<std::string>& terms) {
    const std::u16string folded = Fold(answer);
    for (const std::string& term : terms) {
        if (Fold(term) == folded) return true;
        std::istringstream words(term);
        for (std::string word; words >> word;)
            if (Fold(word) == folded) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& terms) {
    std::string text;
    for (const std::string& term : terms) text += (text.empty() ? "" : " | ") + term;
    return text.empty() ? "(no CLDR entry)" : text;
}

TEST(CldrNames, FoldingMergesTheSpellingsAnAnswerMayDifferIn) {
    const struct {
        const char* text;
        const char16_t* folded;
    } cases[] = {
        {"قفّازان", u"قفازان"},                // shadda dropped
        {"\u202bبنطلون", u"بنطلون"},          // a direction mark before the word
        {"إبرة", u"ابره"},                     // alef with hamza below, teh marbuta
        {"آلة", u"اله"},                       // alef with madda
        {"حلوى", u"حلوي"},                     // alef maksura
        {"الكعبة", u"كعبه"},                   // a leading article
        {"الم", u"الم"},                       // too short to carry an article
    };
    // Some rows exercise two rules at once, such as the article together with teh marbuta, so the
    // order of steps in Fold is covered too.
    for (const auto& c : cases) EXPECT_EQ(Fold(c.text), c.folded) << c.text;
}

TEST(CldrNames, EveryAnswerMatchesItsEmojiOrIsAListedException) {
    std::string error;
    std::map<std::string, std::vector<std::string>> terms;
    // Both files fill the same map; the derived one holds names CLDR composes for emoji sequences.
    for (const char* file : {"annotations/ar.xml", "annotationsDerived/ar.xml"}) {
        ReadAnnotations(kCldr / file, &terms, &error);
        ASSERT_TRUE(error.empty()) << error;
    }
    // Catches files that parse but yield no annotations, which would otherwise look like a
    // mismatch for nearly every puzzle.
    ASSERT_GT(terms.size(), 1000u) << "the CLDR annotations look empty";

    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;
    const auto sourcesText = ::test::ReadFile(::test::ShippedAssets() / "pictures" / "sources.json");
    ASSERT_TRUE(sourcesText);
    const nlohmann::json sources = nlohmann::json::parse(*sourcesText);

    std::map<std::string, std::string> exceptions;  // answer -> reason
    for (const std::string& line : ReadListLines(kExceptions)) {
        // The part before the first tab is kept untrimmed and unfolded, because it is looked up by
        // exact equality with correctName.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << "cldr_exceptions.txt: no tab between answer and reason: " << line;
        const std::string reason = Trim(line.substr(tab + 1));
        EXPECT_FALSE(reason.empty()) << "cldr_exceptions.txt: " << line << " gives no reason";
        // emplace keeps the first entry and reports false for a repeated answer.
        EXPECT_TRUE(exceptions.emplace(line.substr(0, tab), reason).second) << "listed twice: " << line;
    }

    size_t matched = 0;
    std::set<std::string> answers;
    for (const game::Level& level : *levels) {
        answers.insert(level.correctName);
        // Must come before the lookup below: operator[] on a const json object requires the key to
        // exist.
        ASSERT_TRUE(sources.contains(level.spriteName)) << level.spriteName << " is not in sources.json";
        const std::string emoji = WithoutVariationSelector(sources[level.spriteName].value("emoji", ""));
        // An emoji CLDR does not know gets an empty list here, so it cannot match and its puzzle
        // has to be listed.
        const std::vector<std::string>& names = terms[emoji];
        const bool listed = exceptions.contains(level.correctName);
        if (Matches(level.correctName, names)) {
            ++matched;
            // The list is held exact in both directions: a listed answer that matches fails just
            // as an unlisted one that does not.
            EXPECT_FALSE(listed) << level.correctName << " now matches CLDR (" << Joined(names)
                                 << "): take it out of cldr_exceptions.txt";
        } else {
            EXPECT_TRUE(listed) << level.correctName << " (" << level.spriteName << " " << emoji
                                << ") matches none of CLDR's " << Joined(names)
                                << ": choose another picture or word, or list it in cldr_exceptions.txt with why";
        }
    }
    // Finds entries left behind after a puzzle's answer was changed.
    for (const auto& [answer, reason] : exceptions)
        EXPECT_TRUE(answers.contains(answer)) << answer << " is listed in cldr_exceptions.txt but no puzzle has it";

    // Listing every mismatch would satisfy the checks above, so this limits how many there can be:
    // of 150 puzzles, at least 135 must match.
    const double rate = static_cast<double>(matched) / static_cast<double>(levels->size());
    EXPECT_GE(rate, 0.9) << matched << " of " << levels->size() << " answers match CLDR";
    std::cout << "CLDR: " << matched << " of " << levels->size() << " answers match (" << (rate * 100) << "%), "
              << exceptions.size() << " listed exceptions\n";
}

}  // namespace
}  // namespace content
