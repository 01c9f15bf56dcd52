/*
 * Turns REF text into a chain of steps with a hand-written parser that goes over the text from
 * left to right. The start of the text picks the first step: a double slash gives a name, a single
 * one a path, anything else a component type; after that come > steps until the text ends. The
 * parsing methods share pos_ and move it past what they accept, while Peek only looks. At the
 * first mistake Fail writes the message and its false travels up to Parse, which returns nullopt,
 * so a half-built Ref never gets out. Whether the names and types exist is not checked here.
 */
#include "app/driver/Ref.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/json/ParseJson.h"

namespace app {

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

class RefParser {
public:
    RefParser(std::string_view text, std::string* error) : text_(text), error_(error) {}

    std::optional<Ref> Parse() {
        Ref ref{std::string(text_), {}};
        if (!Steps(ref)) return std::nullopt;
        return ref;
    }

private:
    bool Steps(Ref& ref) {
        if (text_.empty()) return Fail("an empty REF");
        // The double slash is tested first, since such a text also starts with a single slash and
        // would be refused as a path with an empty name.
        if (text_.starts_with("//")) {
            pos_ = 2;
            std::string name(Until('>'));
            if (name.empty()) return Fail("//Name needs a name");
            ref.steps.push_back({RefStep::Kind::Name, {}, std::move(name), {}, {}});
        } else if (text_.starts_with("/")) {
            RefStep step{RefStep::Kind::Path, {}, {}, {}, {}};
            const std::string_view whole = Until('>');
            size_t start = 1;
            // The <= lets a trailing slash be seen: for /A/ the second round starts at 3, the
            // size, finds an empty name and fails. For /A/BC the rounds take A at 1 and BC at 3,
            // then start becomes 6 and the loop ends.
            while (start <= whole.size()) {
                const size_t slash = whole.find('/', start);
                const size_t end = slash == std::string_view::npos ? whole.size() : slash;
                if (end == start) return Fail("a path has an empty name", start);
                step.path.emplace_back(whole.substr(start, end - start));
                start = end + 1;
            }
            if (step.path.empty()) return Fail("a path needs at least one name");
            ref.steps.push_back(std::move(step));
        } else {
            if (!TypeStep(RefStep::Kind::Type, ref)) return false;
        }
        while (pos_ < text_.size()) {
            if (text_[pos_] != '>') return Fail("expected '>' or the end", pos_);
            ++pos_;
            if (!TypeStep(RefStep::Kind::Descendant, ref)) return false;
        }
        return true;
    }

    // Type, an optional {field=value}, then any number of .field and .field[i].
    bool TypeStep(RefStep::Kind kind, Ref& ref) {
        RefStep step{kind, {}, Identifier(), {}, {}};
        if (step.name.empty()) return Fail("expected a component type", pos_);
        if (Peek('{')) {
            ++pos_;
            RefFilter filter{Identifier(), {}};
            if (filter.field.empty()) return Fail("expected a field name after '{'", pos_);
            if (!Peek('=')) return Fail("expected '=' after the field name", pos_);
            ++pos_;
            if (Peek('"')) {
                // A JSON text: read up to the closing quote, minding escapes.
                size_t end = pos_ + 1;
                while (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
                // A backslash as the last character makes end jump past the size, which this test
                // catches along with a missing quote.
                if (end >= text_.size()) return Fail("a quoted value is not closed", pos_);
                const auto parsed =
                    engine::ParseJson(text_.substr(pos_, end + 1 - pos_), engine::kDefaultJsonDepth, nullptr);
                if (!parsed) return Fail("a quoted value is not a valid JSON text", pos_);
                // The text begins with a quote, so a valid parse is a string and get cannot throw;
                // its escapes are already undone.
                filter.value = parsed->get<std::string>();
                pos_ = end + 1;
            } else {
                const size_t close = text_.find('}', pos_);
                if (close == std::string_view::npos) return Fail("expected '}'", text_.size());
                filter.value = std::string(text_.substr(pos_, close - pos_));
                pos_ = close;
            }
            if (!Peek('}')) return Fail("expected '}'", pos_);
            ++pos_;
            step.filter = std::move(filter);
        }
        ref.steps.push_back(std::move(step));
        while (Peek('.')) {
            ++pos_;
            RefStep field{RefStep::Kind::Field, {}, Identifier(), {}, {}};
            if (field.name.empty()) return Fail("expected a field name after '.'", pos_);
            if (Peek('[')) {
                // open is where the first digit should be, so pos_ == open catches []. An index
                // too large for size_t is reported through ec and refused, not wrapped.
                const size_t open = ++pos_;
                while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
                size_t index = 0;
                const auto [end, ec] = std::from_chars(text_.data() + open, text_.data() + pos_, index);
                if (pos_ == open || ec != std::errc() || !Peek(']'))
                    return Fail("expected an index from 0 and ']'", open);
                ++pos_;
                field.index = index;
            }
            ref.steps.push_back(std::move(field));
        }
        return true;
    }

    // An empty result means that no identifier starts here, and pos_ has not moved; the callers
    // turn that into their own messages. A double colon joins only when a letter or underscore
    // follows, so of A::1 just A is taken.
    std::string Identifier() {
        const size_t start = pos_;
        if (pos_ < text_.size() && IsIdentStart(text_[pos_])) {
            ++pos_;
            // Namespaced types ("CorvelTools::Pool") are one identifier.
            while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) ||
                                           (text_[pos_] == ':' && pos_ + 2 < text_.size() && text_[pos_ + 1] == ':' &&
                                            IsIdentStart(text_[pos_ + 2]))))
                pos_ += text_[pos_] == ':' ? 2 : 1;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string_view Until(char stop) {
        const size_t start = pos_;
        const size_t end = text_.find(stop, pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end;
        return text_.substr(start, pos_ - start);
    }

    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    // Returns false so that callers can report and leave in one statement. at counts from 0 and
    // the message from 1: in A> the missing type is at 2 and is reported as character 3.
    bool Fail(const std::string& why, std::optional<size_t> at = std::nullopt) {
        if (error_) {
            *error_ = "bad REF \"" + std::string(text_) + "\": " + why;
            if (at) *error_ += " at character " + std::to_string(*at + 1);
        }
        return false;
    }

    std::string_view text_;
    std::string* error_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<Ref> ParseRef(std::string_view text, std::string* error) { return RefParser(text, error).Parse(); }

}  // namespace app
