#include "settings/Cost.h"

#include "settings/EstimationSettings.h"

namespace qvx {

namespace {

std::u16string decimalText(std::int64_t value)
{
    const std::string narrow = std::to_string(value);
    return std::u16string(narrow.begin(), narrow.end());
}

} // namespace

std::u16string FormatCost(std::int64_t amount, std::u16string_view costPattern)
{
    const std::u16string number = decimalText(amount);
    if (costPattern.empty())
        return number;

    // The pattern comes from user input: only "%d" and "%%" are directives, so no text typed
    // into the price field can make the printing read arguments that are not there.
    std::u16string out;
    out.reserve(costPattern.size() + number.size());
    for (std::size_t i = 0; i < costPattern.size(); ++i) {
        const char16_t unit = costPattern[i];
        if (unit == u'%' && i + 1 < costPattern.size()) {
            if (costPattern[i + 1] == u'd') {
                out += number;
                ++i;
                continue;
            }
            if (costPattern[i + 1] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += unit;
    }
    return out;
}

std::u16string FormatCost(std::int64_t amount, const EstimationSettings& settings)
{
    return FormatCost(amount, settings.CostPattern);
}

std::int64_t CostOfMinutes(std::uint64_t minutes, std::int32_t pricePerHour)
{
    const double product = static_cast<double>(minutes) * (1.0 / 60.0) * static_cast<double>(pricePerHour);
    return static_cast<std::int64_t>(product > 0 ? product + 0.5 : product - 0.5);
}

std::int64_t CostOfTicks(std::uint64_t ticks, std::int32_t pricePerHour)
{
    return CostOfMinutes(ticks / 6, pricePerHour);
}

} // namespace qvx
