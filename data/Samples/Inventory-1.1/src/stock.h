/* stock.h - stock levels of the warehouse */
#ifndef STOCK_H
#define STOCK_H

/* The fixed capacity of a Stock; items are held inline, so one Stock takes MAX_ITEMS items of
   space. */
#define MAX_ITEMS 256

typedef struct {
    /* Both text fields are fixed arrays inside the item, so each holds at most its size minus one
       characters plus a terminator. */
    char sku[16];
    char name[64];
    int quantity;
    int reorder_level;
    double unit_price;
} StockItem;

typedef struct {
    StockItem items[MAX_ITEMS];
    /* The number of used entries, which fill items from index 0 upwards. */
    int count;
} Stock;

void stock_init(Stock *stock);
int stock_add(Stock *stock, const char *sku, const char *name, int quantity, double price);
StockItem *stock_find(Stock *stock, const char *sku);
int stock_take(Stock *stock, const char *sku, int quantity);
double stock_value(const Stock *stock);
int stock_low_count(const Stock *stock);

#endif
