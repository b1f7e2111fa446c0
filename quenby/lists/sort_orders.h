#pragma once

#include "quenby/lists/result_item.h"

// The sort types, in the order of the panels' order boxes.
enum SortType {
    kSortByName = 0,
    kSortByDate = 1,
    kSortByExtension = 2,
    kSortBySize = 3,
    kSortByArea = 4,
    kSortByWidth = 5,
    kSortByHeight = 6,
    kSortByScore = 7,
    kSortTypeCount = 8
};

typedef int (*ItemComparator)(const ResultItem* a, const ResultItem* b);

// The ascending comparator of a sort type, or null when the type has none:
// outside 0..7, or the score order of a list without scores.
ItemComparator GetItemComparator(int sortType, bool hasScore);

// An ordering: a comparator and a direction (ascending = "Up").
struct ItemOrder {
    ItemComparator compare;
    bool ascending;
};

// Binary search of items[0..count-1], sorted by order, for key. Answers 1
// with *position = the index of an equal item, or 0 with *position = the
// index where key would be inserted.
int FindItemPosition(const ResultItem* items, int count, const ResultItem& key, ItemOrder order, int* position);

// Binary insertion sort; answers whether any item moved. Items are moved as
// whole records, equal items keep their places.
bool SortItems(ResultItem* items, int count, ItemOrder order);
