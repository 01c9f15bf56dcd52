#include "engine/text/DisplayForm.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/text/BidiLine.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

using bidi::Direction;

constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kLam = 0x0644;

// The blocks whose letters the shaper joins.
constexpr std::pair<char32_t, char32_t> kArabicBlocks[] = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}};

// The blocks of presentation forms (without U+FEFF, the zero-width no-break space at the end of the second).
bool IsPresentationForm(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

bool IsArabicLetterType(char32_t c) {
    for (const auto& [first, last] : kArabicBlocks)
        if (c >= first && c <= last) return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_AL;
    return false;
}

// The letters a presentation form stands for, in reading order: one, or a lam and an alef for a ligature.
struct BaseLetters {
    char32_t first = 0;
    char32_t second = 0;  // 0: one letter
};

std::u32string Shaped(std::u32string_view logical) {
    std::optional<Direction> direction;
    return bidi::ShapeLine(logical, direction).value_or(std::u32string());
}

// Every presentation form the shaper writes, with its letters: read from the shaper itself, by shaping each letter
// alone, at the start, in the middle and at the end of a word (the tatweel joins on both sides), and each lam-alef.
// So the table is exactly the inverse of what the shaper does.
const std::unordered_map<char32_t, BaseLetters>& PresentationForms() {
    static const std::unordered_map<char32_t, BaseLetters> table = [] {
        std::unordered_map<char32_t, BaseLetters> forms;
        auto learn = [&](std::u32string_view probe, BaseLetters letters) {
            for (char32_t c : Shaped(probe))
                if (IsPresentationForm(c)) forms.emplace(c, letters);
        };
        for (const auto& [first, last] : kArabicBlocks) {
            for (char32_t c = first; c <= last; ++c) {
                if (c == kTatweel || !IsArabicLetterType(c)) continue;
                const char32_t alone[] = {c}, initial[] = {c, kTatweel}, medial[] = {kTatweel, c, kTatweel},
                               final[] = {kTatweel, c};
                for (std::u32string_view probe : {std::u32string_view(alone, 1), std::u32string_view(initial, 2),
                                                  std::u32string_view(medial, 3), std::u32string_view(final, 2)})
                    learn(probe, {c, 0});
            }
        }
        for (char32_t alef : {U'\u0622', U'\u0623', U'\u0625', U'\u0627'}) {
            const char32_t alone[] = {kLam, alef}, final[] = {kTatweel, kLam, alef};
            learn(std::u32string_view(alone, 2), {kLam, alef});
            learn(std::u32string_view(final, 3), {kLam, alef});
        }
        return forms;
    }();
    return table;
}

// A letter the shaper replaces by its presentation forms, so one that display form never holds.
bool IsShapedLetter(char32_t c) {
    static const std::unordered_set<char32_t> letters = [] {
        std::unordered_set<char32_t> out;
        for (const auto& [form, base] : PresentationForms()) {
            out.insert(base.first);
            if (base.second) out.insert(base.second);
        }
        return out;
    }();
    return letters.count(c) != 0;
}

bool IsMark(char32_t c) { return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM; }

// A display line as letters in visual order, each with the combining marks drawn on it: in display form a mark
// follows its letter in either direction. A presentation form becomes its letter; a lam-alef ligature becomes alef
// then lam, as the two stand from left to right, and the marks after a ligature are its alef's. Invisible format
// characters between a letter and its marks go with the marks, as FriBidi keeps them together.
struct Cluster {
    char32_t letter;
    std::u32string marks;
};

bool IsFormat(char32_t c) { return FRIBIDI_IS_EXPLICIT_OR_BN(fribidi_get_bidi_type(c)); }

std::vector<Cluster> VisualClusters(std::u32string_view display) {
    const auto& forms = PresentationForms();
    std::vector<Cluster> out;
    out.reserve(display.size());
    size_t marksGoTo = 0;  // the cluster the next marks belong to
    for (size_t i = 0; i < display.size(); ++i) {
        const char32_t c = display[i];
        size_t end = i;
        while (end < display.size() && IsFormat(display[end])) ++end;
        if (!out.empty() && end < display.size() && IsMark(display[end])) {
            while (end + 1 < display.size() && IsMark(display[end + 1])) ++end;
            out[marksGoTo].marks.append(display.substr(i, end + 1 - i));
            i = end;
            continue;
        }
        const auto found = forms.find(c);
        if (found == forms.end()) {
            out.push_back({c, {}});
        } else if (found->second.second) {
            out.push_back({found->second.second, {}});
            out.push_back({found->second.first, {}});
            marksGoTo = out.size() - 2;
            continue;
        } else {
            out.push_back({found->second.first, {}});
        }
        marksGoTo = out.size() - 1;
    }
    return out;
}

// Where each letter of `visual` stands in reading order when the levels of `reading` (a guess at the letters in
// reading order) decide the order: the shaper's reordering, undone. Empty when FriBidi fails.
std::vector<size_t> ReadingPositions(const std::u32string& reading, Direction direction, std::vector<bool>& rtl) {
    const auto n = static_cast<FriBidiStrIndex>(reading.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(reading.data());
    std::vector<FriBidiCharType> types(reading.size());
    std::vector<FriBidiBracketType> brackets(reading.size());
    std::vector<FriBidiLevel> levels(reading.size());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType base = direction == Direction::Rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return {};
    rtl.resize(reading.size());
    for (size_t i = 0; i < reading.size(); ++i) rtl[i] = FRIBIDI_LEVEL_IS_RTL(levels[i]);  // before the line rules
    std::vector<FriBidiStrIndex> logicalAt(reading.size());
    std::iota(logicalAt.begin(), logicalAt.end(), 0);
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, types.data(), n, 0, base, levels.data(),
                             nullptr, logicalAt.data()) == 0)
        return {};
    return {logicalAt.begin(), logicalAt.end()};
}

char32_t Mirrored(char32_t c) {
    FriBidiChar mirror = c;
    return fribidi_get_mirror_char(c, &mirror) ? static_cast<char32_t>(mirror) : c;
}

// The letters of `clusters` put in the reading order `reading` implies, mirrored back in right-to-left runs, and the
// whole reading with the marks after their letters.
struct Reading {
    std::u32string letters;
    std::u32string text;
};

Reading Unreorder(const std::vector<Cluster>& clusters, const std::u32string& guess, Direction direction) {
    std::vector<bool> rtl;
    const std::vector<size_t> logicalAt = ReadingPositions(guess, direction, rtl);
    if (logicalAt.size() != clusters.size()) return {guess, guess};
    std::vector<const Cluster*> ordered(clusters.size());
    Reading out;
    out.letters.resize(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        const size_t at = logicalAt[i];
        ordered[at] = &clusters[i];
        out.letters[at] = rtl[at] ? Mirrored(clusters[i].letter) : clusters[i].letter;
    }
    for (size_t at = 0; at < ordered.size(); ++at) {
        out.text.push_back(out.letters[at]);
        out.text += ordered[at]->marks;
    }
    return out;
}

// The direction of the strong letter nearest the right end: a right-to-left line starts there in reading order.
std::optional<Direction> RightmostStrong(std::u32string_view line) {
    for (size_t i = line.size(); i-- > 0;) {
        const FriBidiCharType type = fribidi_get_bidi_type(line[i]);
        if (FRIBIDI_IS_LETTER(type)) return FRIBIDI_IS_RTL(type) ? Direction::Rtl : Direction::Ltr;
    }
    return std::nullopt;
}

bool ReadsLeftToRight(char32_t c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return type == FRIBIDI_TYPE_LTR || FRIBIDI_IS_NUMBER(type);
}

// Guesses at a line's letters in reading order to start from. Right to left: reversed with brackets mirrored, but
// the runs of Latin letters and digits (with what stands between them) kept in their order; reversed whole; and the
// letters as they stand. Left to right: as they stand.
std::vector<std::u32string> FirstGuesses(const std::vector<Cluster>& clusters, Direction direction) {
    std::u32string asShown;
    asShown.reserve(clusters.size());
    for (const Cluster& c : clusters) asShown.push_back(c.letter);
    if (direction == Direction::Ltr) return {asShown};
    std::u32string reversed(asShown.rbegin(), asShown.rend());
    std::u32string runsKept = reversed;
    for (size_t i = 0; i < runsKept.size();) {
        if (!ReadsLeftToRight(runsKept[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;  // past the last left-to-right character of the run
        for (size_t j = end; j < runsKept.size(); ++j) {
            const FriBidiCharType type = fribidi_get_bidi_type(runsKept[j]);
            if (FRIBIDI_IS_RTL(type) && FRIBIDI_IS_LETTER(type)) break;
            if (ReadsLeftToRight(runsKept[j])) end = j + 1;
        }
        std::reverse(runsKept.begin() + static_cast<std::ptrdiff_t>(i), runsKept.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    for (std::u32string* guess : {&runsKept, &reversed})
        for (char32_t& c : *guess) c = Mirrored(c);
    return {runsKept, reversed, asShown};
}

// One display line back in reading order. `carried` is the direction of the lines before, as the shaper had it, and
// becomes this line's.
std::u32string LogicalLine(std::u32string_view display, std::optional<Direction>& carried) {
    if (display.empty()) return {};
    const std::optional<Direction> strong = RightmostStrong(display);
    const Direction first = strong.value_or(carried.value_or(Direction::Ltr));
    const Direction other = first == Direction::Rtl ? Direction::Ltr : Direction::Rtl;
    const std::vector<Cluster> clusters = VisualClusters(display);
    std::u32string fallback;
    for (Direction direction : {first, other}) {
        for (std::u32string guess : FirstGuesses(clusters, direction)) {
            // Each reading's own levels give the next reading, until one shapes back to the display line.
            for (int attempt = 0; attempt < 8; ++attempt) {
                Reading reading = Unreorder(clusters, guess, direction);
                std::optional<Direction> resolved = carried;
                if (bidi::ShapeLine(reading.text, resolved) == display && resolved == direction) {
                    carried = direction;
                    return std::move(reading.text);
                }
                if (fallback.empty()) fallback = reading.text;
                if (reading.letters == guess) break;
                guess = std::move(reading.letters);
            }
        }
        if (!strong) break;  // a line without strong letters has the direction it came in with
    }
    carried = first;
    return fallback;
}

}  // namespace

TextForm FormOf(std::string_view text) {
    bool presentation = false;
    for (size_t at = 0; at < text.size();) {
        const utf8::Sequence s = utf8::Read(text, at);
        at += s.length;
        if (!s.valid) continue;
        if (IsShapedLetter(s.codePoint)) return TextForm::Logical;
        presentation = presentation || PresentationForms().count(s.codePoint) != 0;
    }
    return presentation ? TextForm::Display : TextForm::Logical;
}

std::optional<std::string> DisplayToLogical(std::string_view text, std::string* error) {
    std::string why;
    const std::optional<std::u32string> codePoints = utf8::Decode(text, &why);
    if (!codePoints) {
        if (error) *error = "cannot read display text: " + why;
        return std::nullopt;
    }
    if (FormOf(text) == TextForm::Logical) return std::string(text);
    std::u32string out;
    out.reserve(codePoints->size() + codePoints->size() / 8);
    std::optional<Direction> carried;
    const std::u32string_view all(*codePoints);
    for (size_t start = 0; start <= all.size();) {
        size_t end = start;
        while (end < all.size() && !bidi::EndsLine(all[end])) ++end;
        out += LogicalLine(all.substr(start, end - start), carried);
        if (end < all.size()) out += all[end];
        start = end + 1;
    }
    return utf8::Encode(out);
}

}  // namespace engine
