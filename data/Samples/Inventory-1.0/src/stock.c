/* stock.c - keeps the stock levels of the warehouse */
#include <string.h>
#include "stock.h"

void stock_init(Stock *stock)
{
    /* Zeroes the count and every item buffer, so each byte that strncpy does not write stays a
       terminating zero. */
    memset(stock, 0, sizeof(*stock));
}

int stock_add(Stock *stock, const char *sku, const char *name, int quantity, double price)
{
    StockItem *item;
    if (stock->count >= MAX_ITEMS)
        return -1;
    item = &stock->items[stock->count++];
    /* Copying at most size - 1 bytes leaves the final byte that stock_init zeroed, so an SKU
       longer than 15 characters is cut and still terminated. */
    strncpy(item->sku, sku, sizeof(item->sku) - 1);
    strncpy(item->name, name, sizeof(item->name) - 1);
    item->quantity = quantity;
    /* Integer division: an initial quantity of 35 gives a reorder level of 8. */
    item->reorder_level = quantity / 4;
    item->unit_price = price;
    /* Returns the index of the new item, since count has already been incremented. */
    return stock->count - 1;
}

StockItem *stock_find(Stock *stock, const char *sku)
{
    int i;
    /* A linear search that returns the first item whose SKU matches exactly. It gives NULL when
       none matches. */
    for (i = 0; i < stock->count; i++) {
        if (strcmp(stock->items[i].sku, sku) == 0)
            return &stock->items[i];
    }
    return NULL;
}

/* Takes items out of the stock; returns the quantity left or -1. */
int stock_take(Stock *stock, const char *sku, int quantity)
{
    StockItem *item = stock_find(stock, sku);
    if (item == NULL)
        return -1;
    item->quantity -= quantity;
    return item->quantity;
}

double stock_value(const Stock *stock)
{
    double total = 0.0;
    int i;
    /* Multiplies the int quantity by the double price. For an empty stock the total stays 0.0. */
    for (i = 0; i < stock->count; i++)
        total += stock->items[i].quantity * stock->items[i].unit_price;
    return total;
}
