/*
 * Text helpers for the editor: conversion between UTF-16 and UTF-8 that puts U+FFFD in place of
 * malformed input rather than failing, splitting and rewriting of field text, case-insensitive
 * comparison for ASCII only, and the extension swap used for settings and template paths. Each
 * function stands alone and keeps no state.
 */
#include "editor/EditorText.h"

namespace qvx {

std::string editorUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one combines into one code point. Example: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes. A lone surrogate
        // becomes U+FFFD, written as EF BF BD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string editorUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The lead byte sets how many continuation bytes follow. A stray continuation byte
        // (0x80–0xBF) or a byte of 0xF8 and above falls to the last branch.
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // All continuation bytes must lie inside the text and have the form 10xxxxxx. On failure
        // only the lead byte is consumed, so the bytes after it are decoded on their own.
        bool valid = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (cont & 0x3F);
        }
        if (!valid || c > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        // A code point above 0xFFFF becomes a surrogate pair; for example, 0x1F600 becomes D83D
        // DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::u16string editorWiden(std::string_view ascii)
{
    // Each byte becomes one code unit of the same value, so a byte of 0x80 or above becomes
    // U+0080..U+00FF.
    return std::u16string(ascii.begin(), ascii.end());
}

// n separators give n+1 fields: "a||b" gives "a", "", "b", and empty text gives one empty field.
std::vector<std::u16string> splitFields(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::u16string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::u16string underscoresToBlanks(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        if (c == u'_')
            c = u' ';
    return out;
}

std::u16string expandLineBreaks(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by n becomes a line feed. A backslash at the end of the text,
        // or before any other character, is kept.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out.push_back(u'\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {
// Only A–Z are folded, so all other characters, including letters outside ASCII, compare by exact
// value.
template <typename C>
C lowerAscii(C c) { return (c >= 'A' && c <= 'Z') ? static_cast<C>(c - 'A' + 'a') : c; }
} // namespace

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view tail)
{
    if (tail.size() > text.size())
        return false;
    const auto start = text.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (lowerAscii(text[start + i]) != lowerAscii(tail[i]))
            return false;
    return true;
}

std::string replaceExtension(const std::string& path, std::string_view extension)
{
    std::string dotted(1, '.');
    dotted.append(extension);
    // The extension check ignores case, so "/x/APP.itp" is returned as is for "ITP". A dot counts
    // as an extension only after the last slash, so "/x.d/app" gives "/x.d/app.ITP", and
    // "/x/app.ini" gives "/x/app.ITP".
    if (endsWithNoCase(path, dotted))
        return path;
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    std::string base = path;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        base = path.substr(0, dot);
    return base + dotted;
}

} // namespace qvx
