/*
 * Defines how each row type of a template description is read into a list row and written back.
 * DescribeRow splits a description by the context separator into keyword, label, tip and
 * parameters from field 3 on, then fills the row's editor and shown value for that type.
 * DetectRowType guesses a type from the value alone when there is no template. valueToWrite is the
 * reverse step used when saving: it turns the shown value, editor state or entered secret back
 * into stored text, or returns nothing to leave the file unchanged. The remaining helpers convert
 * between stored and shown forms: hex-coded UTF-16 text, colours, dates and times, line marks,
 * numbers and password digests.
 */
#include "editor/RowTypes.h"

#include "editor/EditorText.h"
#include "editor/SystemChoices.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace qvx {

namespace {

constexpr std::u16string_view kHiddenPassword = u"******";
constexpr char16_t kLineMark = u'\u00AB';

// A missing field reads as empty text, so absent description parts act like empty parameters.
std::u16string field(const std::vector<std::u16string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::u16string();
}

/// Fields from index on, joined again with the separator.
std::u16string restOf(const std::vector<std::u16string>& fields, std::size_t index, char16_t separator)
{
    // Empty when index is past the end; e.g. fields a, b, c with index 1 and separator '|' give
    // "b|c".
    std::u16string rest;
    for (std::size_t i = index; i < fields.size(); ++i) {
        if (i > index)
            rest.push_back(separator);
        rest += fields[i];
    }
    return rest;
}

std::vector<std::u16string> choicesFrom(const std::vector<std::u16string>& fields, std::size_t index)
{
    std::vector<std::u16string> choices;
    // Stops after kMaxChoices entries and cuts each to kMaxChoiceLength characters, so longer
    // lists are truncated without notice.
    for (std::size_t i = index; i < fields.size() && choices.size() < kMaxChoices; ++i)
        choices.push_back(fields[i].substr(0, kMaxChoiceLength));
    return choices;
}

std::vector<std::u16string> splitChoices(std::u16string_view text, char16_t separator)
{
    return choicesFrom(splitFields(text, separator), 0);
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Meant for characters isHexDigit accepts; anything else falls to the upper-case branch.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return c - u'A' + 10;
}

double leadingReal(std::u16string_view text)
{
    // Parsing goes through UTF-8 so std::from_chars can read it; leading blanks and one '+' are
    // skipped because from_chars accepts neither.
    const std::string bytes = editorUtf8(text);
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t'))
        ++i;
    if (i < bytes.size() && bytes[i] == '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(bytes.data() + i, bytes.data() + bytes.size(), value);
    // A parse failure, infinity or NaN yields 0, so commitReal treats an unreadable entry as zero.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

std::u16string realText(double value, int decimals)
{
    // Fixed notation of the largest double with 20 decimals is about 330 characters, so 400 holds
    // any value.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 20));
    if (result.ec != std::errc())
        return u"0";
    return editorWiden(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

/// Reads "a-b-c" or "a:b:c" numbers; true when all three were read.
bool readTriple(std::u16string_view text, char16_t mark, int out[3])
{
    std::size_t at = 0;
    // Each part takes at most four digits and text after the third part is ignored; e.g. "12:5:30"
    // reads 12, 5, 30, while "12345:1:1" fails because the fifth digit stands where the mark
    // should be.
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != mark)
                return false;
            ++at;
        }
        const std::size_t start = at;
        int number = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 4)
            number = number * 10 + (text[at++] - u'0');
        if (at == start)
            return false;
        out[part] = number;
    }
    return true;
}

std::u16string formatTriple(const int parts[3], bool date)
{
    char buffer[64];
    if (date)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts[0], parts[1], parts[2]);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
    return editorWiden(buffer);
}

std::u16string normalisedTriple(std::u16string_view text, bool date)
{
    int parts[3];
    // Text that does not read as a triple is kept as given.
    if (!readTriple(text, date ? u'-' : u':', parts))
        return std::u16string(text);
    return formatTriple(parts, date);
}

bool allOf(std::u16string_view text, std::size_t from, std::u16string_view allowed)
{
    // Checks characters from position from to the end; an empty range counts as true.
    for (std::size_t i = from; i < text.size(); ++i)
        if (allowed.find(text[i]) == std::u16string_view::npos)
            return false;
    return true;
}

void setChoiceRow(ListRow& row, std::vector<std::u16string> choices, bool sorted)
{
    row.editor.kind = EditorKind::Choice;
    row.editor.choices = std::move(choices);
    row.editor.sorted = sorted;
}

bool isHashPassword(RowType type)
{
    return type == RowType::Md5Password || type == RowType::Sha160Password || type == RowType::Sha256Password
        || type == RowType::Sha384Password || type == RowType::Sha512Password;
}

bool isDrive(RowType type)
{
    return type == RowType::Drive || type == RowType::RemovableDrive || type == RowType::FixedDrive
        || type == RowType::RemoteDrive || type == RowType::CdromDrive || type == RowType::RamDrive;
}

} // namespace

const RowTypeInfo* findRowType(std::u16string_view keyword)
{
    // Linear search with exact comparison, so a lower-case keyword is unknown.
    for (const auto& info : kRowTypes)
        if (info.keyword == keyword)
            return &info;
    return nullptr;
}

const RowTypeInfo* rowTypeInfo(RowType type)
{
    for (const auto& info : kRowTypes)
        if (info.type == type)
            return &info;
    return nullptr;
}

std::u16string rowNameOfKey(std::u16string_view key, int indents)
{
    // A negative indent counts as zero.
    return std::u16string(static_cast<std::size_t>(std::max(indents, 0)), u' ') + underscoresToBlanks(key) + u":";
}

bool parameterBool(std::u16string_view text)
{
    if (text.empty())
        return false;
    const char16_t c = text[0];
    // Only the first character counts, so "no" and "False" are false while "yes" or "x" are true.
    return !(c == u'0' || c == u'f' || c == u'F' || c == u'n' || c == u'N');
}

long long leadingInteger(std::u16string_view text, bool* found)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long number = 0;
    bool any = false;
    // Digits past the cap are still consumed but no longer added, so the number stops growing
    // instead of overflowing; e.g. twenty nines give fifteen nines.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        any = true;
        if (number < 100'000'000'000'000LL)
            number = number * 10 + (text[i] - u'0');
    }
    // found tells an absent number from a written 0; a lone sign gives 0 with found false.
    if (found)
        *found = any;
    return negative ? -number : number;
}

std::u16string decodeHexText(std::u16string_view value)
{
    std::size_t digits = 0;
    // Only the leading run of hex digits is used; decoding stops at the first other character.
    while (digits < value.size() && isHexDigit(value[digits]))
        ++digits;
    // Pairs are taken from the end of the run, so an odd first digit is a byte alone.
    std::vector<unsigned char> bytes;
    std::size_t at = 0;
    if (digits % 2 == 1) {
        bytes.push_back(static_cast<unsigned char>(hexValue(value[0])));
        at = 1;
    }
    for (; at + 1 < digits; at += 2)
        bytes.push_back(static_cast<unsigned char>(hexValue(value[at]) * 16 + hexValue(value[at + 1])));
    std::u16string text;
    // Bytes pair up low byte first into UTF-16 units; a missing high byte counts as zero and a
    // zero unit ends the text. e.g. "4100" gives bytes 0x41, 0x00 and the unit 0x0041.
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = bytes[i];
        const auto high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const auto c = static_cast<char16_t>(low | (high << 8));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

std::u16string encodeHexText(std::u16string_view text)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size() * 4);
    for (const char16_t c : text) {
        // Low byte first, matching decodeHexText, so each unit becomes four digits; e.g. the unit
        // 0x0041 gives "4100".
        const unsigned bytes[2] = {static_cast<unsigned>(c & 0xFF), static_cast<unsigned>(c >> 8)};
        for (const unsigned b : bytes) {
            out.push_back(kDigits[b >> 4]);
            out.push_back(kDigits[b & 0xF]);
        }
    }
    return out;
}

bool parseColour(std::u16string_view text, std::uint32_t& rgb)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    // Allows one optional prefix, '#' or 0x, after leading blanks.
    if (at < text.size() && text[at] == u'#')
        ++at;
    else if (at + 1 < text.size() && text[at] == u'0' && (text[at + 1] == u'x' || text[at + 1] == u'X'))
        at += 2;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // Digits shift in from the right, so with more than eight digits only the last eight stay in
    // the 32-bit value and the mask keeps the last six. Fewer digits read as a smaller number,
    // e.g. "FFF" gives 0x000FFF.
    for (; at < text.size() && isHexDigit(text[at]); ++at, ++digits)
        value = (value << 4) | static_cast<std::uint32_t>(hexValue(text[at]));
    if (digits == 0)
        return false;
    rgb = value & 0xFFFFFF;
    return true;
}

std::u16string colourText(std::uint32_t rgb)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return editorWiden(buffer);
}

bool colourWantsWhiteText(std::uint32_t rgb)
{
    // Compares the sum of the three channels; e.g. 0x808080 sums to 384 and gets black text, while
    // 0x7F7F7F sums to 381 and gets white.
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 382;
}

std::u16string passwordDigest(RowType type, std::u16string_view password)
{
    // Types without a digest return empty text before anything is hashed.
    const EVP_MD* md = nullptr;
    switch (type) {
    case RowType::Md5Password: md = EVP_md5(); break;
    case RowType::Sha160Password: md = EVP_sha1(); break;
    case RowType::Sha256Password: md = EVP_sha256(); break;
    case RowType::Sha384Password: md = EVP_sha384(); break;
    case RowType::Sha512Password: md = EVP_sha512(); break;
    default: return {};
    }
    const std::string bytes = editorUtf8(password);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest also returns empty text, which valueToWrite then passes on as the stored
    // value.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1)
        return {};
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kDigits[digest[i] >> 4]);
        out.push_back(kDigits[digest[i] & 0xF]);
    }
    return out;
}

std::u16string passwordLimitsText(const CellEditor& editor)
{
    // One positive limit is enough, so a single limit shows as e.g. "6 to 0 chars".
    if (editor.minLength <= 0 && editor.maxLength <= 0)
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d to %d chars", editor.minLength, editor.maxLength);
    return editorWiden(buffer);
}

std::optional<std::u16string> passwordRefusal(const CellEditor& editor, std::u16string_view entry)
{
    // Only the minimum is checked, counting UTF-16 units; with no minimum nothing is refused.
    if (editor.minLength <= 0 || entry.size() >= static_cast<std::size_t>(editor.minLength))
        return std::nullopt;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d chars minimum (Esc discards)", editor.minLength);
    return editorWiden(buffer);
}

std::u16string commitInteger(const CellEditor& editor, std::u16string_view entry)
{
    // Clamped to the row range when one is set, then to the 32-bit int range; e.g. with range
    // 1..10, "25abc" commits "10".
    long long number = leadingInteger(entry);
    if (editor.maximum > editor.minimum)
        number = std::clamp(number, editor.minimum, editor.maximum);
    number = std::clamp<long long>(number, INT32_MIN, INT32_MAX);
    return editorWiden(std::to_string(number));
}

std::u16string commitReal(const CellEditor& editor, std::u16string_view entry)
{
    double number = leadingReal(entry);
    // Same order as commitInteger, but the text is printed with the row's decimals; e.g. "3.14159"
    // with 2 decimals commits "3.14".
    if (editor.realMaximum > editor.realMinimum)
        number = std::clamp(number, editor.realMinimum, editor.realMaximum);
    return realText(number, editor.decimals);
}

std::u16string fontText(const CellEditor& editor)
{
    // Shows face and size only; the style flags do not appear.
    return editor.face + u", " + editorWiden(std::to_string(editor.size));
}

std::u16string multilineShown(std::u16string_view value)
{
    std::u16string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Each backslash followed by n becomes one mark; a trailing lone backslash is kept.
        if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] == u'n') {
            out.push_back(kLineMark);
            ++i;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

std::u16string multilineStored(std::u16string_view shown)
{
    std::u16string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Marks and typed line feeds both store as backslash n; a CR counts only when no LF
        // follows, so CR LF yields one backslash n.
        if (shown[i] == kLineMark || shown[i] == u'\n') {
            out += u"\\n";
        } else if (shown[i] == u'\r') {
            if (i + 1 >= shown.size() || shown[i + 1] != u'\n')
                out += u"\\n";
        } else {
            out.push_back(shown[i]);
        }
    }
    return out;
}

int choiceIndex(const ListRow& row)
{
    const auto& choices = row.editor.choices;
    // The first exact match wins, so duplicate choices map to the earlier index.
    const auto it = std::find(choices.begin(), choices.end(), row.value);
    return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

RowType DescribeRow(std::u16string_view /*section*/, std::u16string_view key, std::u16string_view value,
                    std::u16string_view description, ListRow& row, const RowContext& context)
{
    const char16_t sep = context.separator;
    const auto fields = splitFields(description, sep);
    const RowTypeInfo* info = findRowType(field(fields, 0));
    const RowType type = info ? info->type : RowType::Plain;

    // These fields start fresh on each call, so an earlier description of the same row leaves no
    // editor, tip or secret behind.
    row.type = type;
    row.editor = CellEditor{};
    row.editor.kind = info ? info->editor : EditorKind::Text;
    row.shade = CellShade::Normal;
    row.value = std::u16string(value);
    row.name = rowNameOfKey(key, context.indents);
    row.tip.clear();
    row.secret.clear();
    row.secretEntered = false;

    const std::u16string tip = field(fields, 2);
    if (!tip.empty())
        row.tip = expandLineBreaks(tip);
    if (type == RowType::Title) {
        row.shade = CellShade::Title;
        // A title shows the value in the column titlesOnLeft picks and leaves the other empty.
        row.name = context.titlesOnLeft ? std::u16string(value) : std::u16string();
        row.value = context.titlesOnLeft ? std::u16string() : std::u16string(value);
        row.shownAtStart = row.value;
        return type;
    }
    const std::u16string label = field(fields, 1);
    // A label replaces the key name and, unlike rowNameOfKey, gets no trailing colon.
    if (!label.empty())
        row.name = std::u16string(static_cast<std::size_t>(std::max(context.indents, 0)), u' ')
            + underscoresToBlanks(label);

    // p(k) is parameter k, counted from description field 3.
    const auto p = [&](std::size_t k) { return field(fields, 3 + k); };
    CellEditor& e = row.editor;
    switch (type) {
    case RowType::StringHex:
        row.value = decodeHexText(value);
        break;
    case RowType::Password:
    case RowType::HexPassword:
    case RowType::Md5Password:
    case RowType::Sha160Password:
    case RowType::Sha256Password:
    case RowType::Sha384Password:
    case RowType::Sha512Password:
        // Negative limits become 0, meaning no limit.
        e.minLength = static_cast<int>(std::max(0LL, leadingInteger(p(0))));
        e.maxLength = static_cast<int>(std::max(0LL, leadingInteger(p(1))));
        // Only plain and hex passwords keep the current secret; hash rows start empty, so an
        // untouched hash row writes nothing.
        if (type == RowType::Password)
            row.secret = std::u16string(value);
        else if (type == RowType::HexPassword)
            row.secret = decodeHexText(value);
        // The cell always shows the mask, whatever the stored value.
        row.value = std::u16string(kHiddenPassword);
        break;
    case RowType::Integer:
        e.minimum = leadingInteger(p(0));
        e.maximum = leadingInteger(p(1));
        // Only the low 8 bits of the third parameter are kept.
        e.extra = static_cast<int>(leadingInteger(p(2)) & 0xFF);
        break;
    case RowType::Real:
        e.realMinimum = leadingReal(p(0));
        e.realMaximum = leadingReal(p(1));
        e.extra = static_cast<int>(leadingInteger(p(2)));
        e.decimals = static_cast<int>(leadingInteger(p(3)));
        // Zero or negative decimals fall back to 4.
        if (e.decimals <= 0)
            e.decimals = 4;
        break;
    case RowType::Color:
        // An unreadable colour keeps the raw value and the normal shade.
        if (parseColour(value, e.colour)) {
            row.value = colourText(e.colour);
            row.shade = CellShade::Colour;
        }
        break;
    case RowType::Font: {
        e.fontNumbers[0] = static_cast<int>(leadingInteger(p(0)));
        e.fontNumbers[1] = static_cast<int>(leadingInteger(p(1)));
        // A font value holds face, size and up to four flags, split by the separator; e.g.
        // "Serif|10|1" gives face Serif, size 10 and the first flag set.
        const auto parts = splitFields(value, sep);
        e.face = field(parts, 0).substr(0, 31);
        bool found = false;
        const long long size = leadingInteger(field(parts, 1), &found);
        // A missing or non-positive size becomes 12, and a larger one is capped at 1000.
        e.size = found && size > 0 ? static_cast<int>(std::min(size, 1000LL)) : 12;
        for (int i = 0; i < 4; ++i)
            e.flags[i] = parameterBool(field(parts, 2 + static_cast<std::size_t>(i)));
        row.value = fontText(e);
        break;
    }
    case RowType::File:
    case RowType::ImageFile:
    case RowType::FileSave:
        // The filter is every field from 3 on, rejoined, so it may itself contain separators.
        e.filter = restOf(fields, 3, sep);
        break;
    case RowType::Multiline:
        row.value = multilineShown(value);
        break;
    case RowType::ToggleIndex:
        e.offText = p(0);
        e.onText = p(1);
        // The stored value is read as a boolean; e.g. with parameters Off and On, "0" shows Off
        // and "1" shows On.
        row.value = parameterBool(value) ? e.onText : e.offText;
        break;
    case RowType::Date:
    case RowType::Time: {
        const bool date = type == RowType::Date;
        // Bounds get the same padded form as the value.
        e.earliest = p(0).empty() ? std::u16string() : normalisedTriple(p(0), date);
        e.latest = p(1).empty() ? std::u16string() : normalisedTriple(p(1), date);
        row.value = normalisedTriple(value, date);
        break;
    }
    case RowType::SelectString:
        // Choices start at field 4 because field 3 holds the sorted flag.
        setChoiceRow(row, choicesFrom(fields, 4), parameterBool(p(0)));
        break;
    case RowType::SelectIndex:
    case RowType::SelectIndexString: {
        setChoiceRow(row, choicesFrom(fields, 4), parameterBool(p(0)));
        // Only the part before the first separator is read as the index; an unreadable or
        // out-of-range index shows an empty cell.
        const auto head = value.substr(0, std::min(value.size(), value.find(sep)));
        bool found = false;
        const long long index = leadingInteger(head, &found);
        if (found && index >= 0 && index < static_cast<long long>(e.choices.size()))
            row.value = e.choices[static_cast<std::size_t>(index)];
        else
            row.value.clear();
        break;
    }
    case RowType::SelectFirst: {
        // The stored value is itself the choice list, and its first entry is shown as the
        // selection.
        setChoiceRow(row, splitChoices(value, sep), parameterBool(p(0)));
        row.value = e.choices.empty() ? std::u16string() : e.choices.front();
        break;
    }
    case RowType::SelectExec: {
        // Field 4 names the program and fields from 5 on are its arguments; the choices come from
        // its output, and a program that is not found leaves the list empty.
        setChoiceRow(row, {}, parameterBool(p(0)));
        const std::string program = locateProgram(editorUtf8(p(1)), context.programFolder);
        if (!program.empty())
            e.choices = programOutputChoices(program, splitArguments(editorUtf8(restOf(fields, 5, sep))));
        break;
    }
    default:
        if (isDrive(type)) {
            // Lists the machine's mounts for this drive type and shows the closest to the stored
            // value; with no match the raw value stays.
            setChoiceRow(row, driveChoices(machineMounts(), type), false);
            const int best = closestChoice(e.choices, value);
            if (best >= 0)
                row.value = e.choices[static_cast<std::size_t>(best)];
        }
        break;
    }
    // Set last, after each case has settled the shown value, so valueToWrite can tell an edit by
    // comparison.
    row.shownAtStart = row.value;
    return type;
}

RowType DetectRowType(ListRow& row, std::u16string_view value, const RowContext& context)
{
    row.type = RowType::Plain;
    row.editor = CellEditor{};
    row.editor.kind = EditorKind::Text;
    row.shade = CellShade::Normal;
    row.value = std::u16string(value);
    row.shownAtStart = row.value;
    const std::size_t length = value.size();
    if (length == 0)
        return RowType::Plain;

    const char16_t first = value[0];
    // Integer when the first character is a digit or '-', the value is not a lone '-', and all
    // later characters are digits, a test made only from three characters on; e.g. "-12" is an
    // integer.
    if (std::u16string_view(u"-0123456789").find(first) != std::u16string_view::npos && value != u"-"
        && (length < 3 || allOf(value, 1, u"0123456789"))) {
        row.type = RowType::Integer;
        row.editor.kind = EditorKind::Integer;
        return row.type;
    }
    // Tried only after the integer test failed, so it catches a dot or a leading '+' or '.', with
    // at most one dot; decimals count the digits after the dot, e.g. "3.25" gets 2.
    if (std::u16string_view(u"0123456789.-+").find(first) != std::u16string_view::npos && value != u"-"
        && (length <= 2 || allOf(value, 1, u"0123456789.")) && std::count(value.begin(), value.end(), u'.') <= 1) {
        row.type = RowType::Real;
        row.editor.kind = EditorKind::Real;
        const auto dot = value.find(u'.');
        row.editor.decimals = dot == std::u16string_view::npos ? 0 : static_cast<int>(length - dot - 1);
        return row.type;
    }
    // Only the seven-character #RRGGBB form is recognised, and it is shown again in upper case.
    if (length == 7 && first == u'#' && allOf(value, 1, u"abcdefABCDEF1234567890")) {
        row.type = RowType::Color;
        row.editor.kind = EditorKind::Colour;
        parseColour(value, row.editor.colour);
        row.value = colourText(row.editor.colour);
        row.shownAtStart = row.value;
        row.shade = CellShade::Colour;
        return row.type;
    }
    // Recognised only by the positions of '-' or ':' and the allowed characters, not by ranges;
    // e.g. "99:99:99" counts as a time.
    if (length == 10 && value[4] == u'-' && value[7] == u'-' && allOf(value, 0, u"-0123456789"))
        return RowType::Date;
    if (length == 8 && value[2] == u':' && value[5] == u':' && allOf(value, 0, u"0123456789:"))
        return RowType::Time;
    // A single character that passed none of the tests stays plain before the separator check.
    if (length == 1)
        return RowType::Plain;
    // A value holding the separator becomes a choice list with its first part selected, the same
    // storage as SELECTFIRST.
    if (value.find(context.separator) != std::u16string_view::npos) {
        row.type = RowType::SelectFirst;
        setChoiceRow(row, splitChoices(value, context.separator), false);
        row.value = row.editor.choices.front();
        row.shownAtStart = row.value;
        return row.type;
    }
    return RowType::Plain;
}

std::optional<std::u16string> valueToWrite(const ListRow& row, char16_t separator)
{
    // An edit is any difference from the value first shown.
    const bool edited = row.value != row.shownAtStart;
    switch (row.type) {
    case RowType::ReadOnly:
    case RowType::Title:
    case RowType::Comment:
    case RowType::ImageFile:
    case RowType::SelectExec:
        return std::nullopt;
    case RowType::StringHex:
        // Writing only after an edit keeps the stored text, which decodeHexText may have cut short
        // at a zero unit or a non-hex character.
        if (!edited)
            return std::nullopt;
        return encodeHexText(row.value);
    case RowType::Date:
    case RowType::Time:
        // An unedited date or time keeps its stored text rather than the padded form shown.
        if (!edited)
            return std::nullopt;
        return row.value;
    case RowType::Password:
        // Plain and hex passwords write only after an entry was committed, so the mask is never
        // stored.
        if (!row.secretEntered)
            return std::nullopt;
        return row.secret;
    case RowType::HexPassword:
        if (!row.secretEntered)
            return std::nullopt;
        return encodeHexText(row.secret);
    case RowType::Font: {
        const CellEditor& e = row.editor;
        // Fonts always write back, rebuilt from the editor as face, size and four 0/1 flags; the
        // two font numbers are not included.
        std::u16string out = e.face;
        out.push_back(separator);
        out += editorWiden(std::to_string(e.size));
        for (const bool flag : e.flags) {
            out.push_back(separator);
            out.push_back(flag ? u'1' : u'0');
        }
        return out;
    }
    case RowType::Multiline:
        // Multi-line rows always rewrite, turning marks back into backslash n.
        return multilineStored(row.value);
    case RowType::ToggleIndex:
        // Writes 1 only for the on text, and 0 when the on and off texts are equal.
        return std::u16string(row.value == row.editor.onText && row.value != row.editor.offText ? u"1" : u"0");
    case RowType::SelectIndex: {
        // A shown value that matches no choice writes nothing.
        const int index = choiceIndex(row);
        if (index < 0)
            return std::nullopt;
        return editorWiden(std::to_string(index));
    }
    case RowType::SelectIndexString: {
        const int index = choiceIndex(row);
        if (index < 0)
            return std::nullopt;
        // Stores the index followed by the text, e.g. "2|Blue" with separator '|'.
        return editorWiden(std::to_string(index)) + separator + row.value;
    }
    case RowType::SelectFirst: {
        // The selected choice goes first and the rest follow in list order, with its first
        // occurrence dropped; e.g. choices a, b, c with b selected write "b|a|c".
        std::u16string out = row.value;
        bool skipped = false;
        for (const auto& choice : row.editor.choices) {
            if (!skipped && choice == row.value) {
                skipped = true;
                continue;
            }
            out.push_back(separator);
            out += choice;
        }
        return out;
    }
    default:
        break;
    }
    // Hash rows write the digest of a committed, non-empty password, never the password itself.
    if (isHashPassword(row.type)) {
        if (!row.secretEntered || row.secret.empty())
            return std::nullopt;
        return passwordDigest(row.type, row.secret);
    }
    // Drive rows write nothing back.
    if (isDrive(row.type))
        return std::nullopt;
    // Every other type writes the shown value as it is.
    return row.value;
}

} // namespace qvx
