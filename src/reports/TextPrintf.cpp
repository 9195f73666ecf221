/*
 * Walks `format` once, copying every character and replacing each recognised conversion with the
 * next argument in order. "%%" gives one '%'. "%s", "%d" and "%u" print text or whole numbers, and
 * "%.Nf" prints N decimals through appendFixed.
 */
#include "reports/TextPrintf.h"

#include "reports/ReportFormat.h"

namespace qvx {

void appendPrintf(std::u16string& out, std::u16string_view format,
                  std::initializer_list<PrintArg> args) {
  const PrintArg* arg = args.begin();
  const auto next = [&]() -> const PrintArg* { return arg == args.end() ? nullptr : arg++; };
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // A '%' that is the format's last character is copied as it stands.
    if (c != u'%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    const char16_t kind = format[i + 1];
    if (kind == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    int decimals = -1;
    size_t length = 2;
    // "%.Nf" needs the 'f' three places on, and N is one digit. For "%.2f": decimals 2, length 4,
    // so four characters are consumed.
    if (kind == u'.' && i + 3 < format.size() && format[i + 3] == u'f') {
      decimals = format[i + 2] - u'0';
      length = 4;
    } else if (kind != u's' && kind != u'd' && kind != u'u') {
      out.push_back(c);
      continue;
    }
    i += length - 1;
    const PrintArg* value = next();
    // The conversion is consumed even without an argument, so it prints nothing.
    if (!value) continue;
    if (const auto* text = std::get_if<std::u16string_view>(value)) {
      out += *text;
    } else if (const auto* number = std::get_if<std::int64_t>(value)) {
      if (decimals >= 0) {
        appendFixed(out, static_cast<double>(*number), decimals);
      } else {
        // "%u" reads the number as 32-bit unsigned and "%d" as 32-bit signed. An argument of -1
        // prints 4294967295 with "%u" and -1 with "%d".
        appendNumber(out, kind == u'u' ? static_cast<std::int64_t>(static_cast<std::uint32_t>(*number))
                                       : static_cast<std::int64_t>(static_cast<std::int32_t>(*number)));
      }
    } else {
      const double real = std::get<double>(*value);
      if (decimals >= 0) {
        appendFixed(out, real, decimals);
      } else {
        // A double printed through "%d" or "%u" is cut toward zero: 2.7 prints 2.
        appendNumber(out, static_cast<std::int64_t>(real));
      }
    }
  }
}

}  // namespace qvx
