/*
 * Edits UTF-16 strings in place and pulls values from command lines and amount texts. Indexes and
 * lengths are clamped to the text rather than rejected. Views are copied before the target
 * changes, so a view into that same string still reads its old contents. parseAmountFormat uses
 * replaceAllInPlace to turn an amount into a pattern with a %d placeholder.
 */
#include "foundation/TextEdit.h"

#include <algorithm>
#include <limits>

namespace qvx {

void replaceAtInPlace(std::u16string& text, std::size_t index, std::size_t oldLength, std::u16string_view newText)
{
    index = std::min(index, text.size());
    // An index past the end appends; an overlong length stops at the end.
    oldLength = std::min(oldLength, text.size() - index);
    const std::u16string copy(newText);
    text.replace(index, oldLength, copy);
}

int replaceAllInPlace(std::u16string& text, std::u16string_view token, std::u16string_view replacement)
{
    // An empty token matches at every position, so nothing is replaced.
    if (token.empty())
        return 0;
    const std::u16string tok(token);
    const std::u16string rep(replacement);
    int count = 0;
    std::size_t at = text.find(tok);
    while (at != std::u16string::npos) {
        text.replace(at, tok.size(), rep);
        ++count;
        // The search resumes after the inserted text, so the token is not matched inside the
        // replacement: "a" to "aa" in "aa" gives "aaaa" and returns 2.
        at = text.find(tok, at + rep.size());
    }
    return count;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    // substr clamps, so a prefix longer than the text compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

void deleteChars(std::u16string& text, std::size_t index, std::size_t count)
{
    if (index >= text.size())
        return;
    text.erase(index, std::min(count, text.size() - index));
}

void insertFill(std::u16string& text, char16_t unit, std::size_t index, std::size_t count)
{
    text.insert(std::min(index, text.size()), count, unit);
}

void prependText(std::u16string& text, std::u16string_view prefix)
{
    const std::u16string copy(prefix);
    text.insert(0, copy);
}

void appendUnit(std::u16string& text, char16_t unit)
{
    text.push_back(unit);
}

std::size_t switchValue(std::u16string_view commandLine, std::u16string_view switchText, char16_t quote,
                        std::u16string& out)
{
    out.clear();
    if (switchText.empty())
        return 0;
    const std::size_t at = commandLine.find(switchText);
    if (at == std::u16string_view::npos)
        return 0;
    std::size_t start = at + switchText.size();
    std::size_t end;
    // A quote right after the switch makes the value run to the next quote or the end; otherwise
    // it ends at a space or tab. For -o"my file" -v and switch -o, the value is my file and 7 is
    // returned. An empty value also returns 0.
    if (start < commandLine.size() && commandLine[start] == quote) {
        ++start;
        end = commandLine.find(quote, start);
    } else {
        end = commandLine.find_first_of(u" \t", start);
    }
    if (end == std::u16string_view::npos)
        end = commandLine.size();
    out.assign(commandLine.substr(start, end - start));
    return out.size();
}

namespace {
bool parseDecimal(std::u16string_view run, std::int64_t& value)
{
    std::size_t i = 0;
    const bool negative = !run.empty() && run[0] == u'-';
    if (negative)
        ++i;
    if (i == run.size())
        return false;
    std::int64_t v = 0;
    for (; i < run.size(); ++i) {
        if (run[i] < u'0' || run[i] > u'9')
            return false;
        const int digit = run[i] - u'0';
        // Refuses magnitudes above the int64 maximum, so the most negative int64 is refused too.
        if (v > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    value = negative ? -v : v;
    return true;
}
}  // namespace

bool parseAmountFormat(std::u16string& text, std::int64_t& number)
{
    std::erase(text, u',');
    static constexpr std::u16string_view kAmountChars = u"-0123456789";
    const std::size_t start = text.find_first_of(kAmountChars);
    if (start == std::u16string::npos)
        return false;
    std::size_t end = text.find_first_not_of(kAmountChars, start);
    if (end == std::u16string::npos)
        end = text.size();
    const std::u16string run = text.substr(start, end - start);
    // Percent signs are doubled before %d goes in. Every occurrence of the run is replaced: with
    // commas removed, "1,234 kr" becomes "%d kr" and number becomes 1234.
    replaceAllInPlace(text, u"%", u"%%");
    replaceAllInPlace(text, run, u"%d");
    std::int64_t value = 0;
    // A run such as "-" or "1-2" does not parse, so number keeps its old value; true is still
    // returned.
    if (parseDecimal(run, value))
        number = value;
    return true;
}

}  // namespace qvx
