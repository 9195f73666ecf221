// report.cpp - prints the stock report
#include <iostream>
#include <iomanip>
#include <string>

extern "C" {
#include "stock.h"
}

namespace inventory {

// The report holds a reference to the stock, so the Stock must outlive the StockReport.
class StockReport {
public:
    explicit StockReport(const Stock& stock) : stock_(stock) {}

    void print(std::ostream& out) const {
        out << "SKU        Name                      Qty\n";
        for (int i = 0; i < stock_.count; ++i) {
            const StockItem& item = stock_.items[i];
            // The columns are 11 and 26 characters wide, left-aligned, then 5 right-aligned,
            // matching the header. A longer SKU or name widens its row instead of being cut.
            out << std::left << std::setw(11) << item.sku
                << std::setw(26) << item.name
                << std::right << std::setw(5) << item.quantity << '\n';
        }
        // For the three items in main this is 400 * 0.12 + 1000 * 0.02 + 35 * 2.40 = 48 + 20 + 84
        // = 152.
        out << "Total value: " << stock_value(&stock_) << '\n';
    }

private:
    const Stock& stock_;
};

}  // namespace inventory

int main() {
    Stock stock;
    stock_init(&stock);
    stock_add(&stock, "A-100", "Hex bolt M8", 400, 0.12);
    stock_add(&stock, "A-200", "Washer M8", 1000, 0.02);
    stock_add(&stock, "B-310", "Hinge, steel", 35, 2.40);
    inventory::StockReport report(stock);
    report.print(std::cout);
    return 0;
}
