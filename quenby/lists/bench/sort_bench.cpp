// Prints how long the list's binary insertion sort takes: a full sort of a
// list in arrival order, the re-sort after one thumbnail arrived (the common
// case), and position searches.

#include <stdio.h>
#include <string.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "quenby/lists/sort_orders.h"

namespace {

// The steady clock does not jump when the system time is set.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<ResultItem> MakeItems(int n, std::vector<std::string>* paths) {
    // The fixed seed gives every sort order the same items, so the rows of the printed table can
    // be compared.
    std::mt19937 random(12345);
    const char* extensions[] = {".jpg", ".JPG", ".png", ".gif", ".bmp", ".tif"};
    paths->clear();
    for (int i = 0; i < n; ++i)
        paths->push_back("C:\\Pictures\\folder" + std::to_string(random() % 50) + "\\picture" +
                         std::to_string(random() % 100000) + extensions[random() % 6]);
    // Items are made only after all paths have been added: a growing vector can move its strings,
    // which would leave item.path dangling. For the same reason the caller must keep paths
    // unchanged while it uses the items.
    std::vector<ResultItem> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ResultItem& item = items[static_cast<size_t>(i)];
        memset(&item, 0, sizeof(item));
        item.path = &(*paths)[static_cast<size_t>(i)][0];
        item.writeTime = static_cast<int32_t>(random() % 1000000000);
        item.fileSize = random() % 5000000;
        item.fileType = static_cast<int32_t>(random() % 4);
        // Type 0, about one item in four, stands for a picture not yet examined, which has no
        // known size.
        item.imageWidth = item.fileType ? static_cast<int32_t>(random() % 4000 + 1) : kUnexaminedSize;
        item.imageHeight = item.fileType ? static_cast<int32_t>(random() % 3000 + 1) : kUnexaminedSize;
        // Gives 70.0 to 100.0 in steps of 0.001.
        item.score = (random() % 30001) / 1000.0 + 70.0;
    }
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? atoi(argv[1]) : 5000;
    // Indexed by sort type, so the names must stand in the order of the types that
    // GetItemComparator takes.
    const char* names[] = {"Name", "Date", "Extent", "Size", "Area", "Width", "Height", "Result"};
    std::vector<std::string> paths;
    printf("%d items\n", n);
    printf("%-8s %14s %18s %20s\n", "order", "full sort ms", "one change us", "searches per ms");
    for (int type = 0; type < kSortTypeCount; ++type) {
        // Every order starts from unsorted items. Those of the previous round are gone by now, so
        // replacing the paths leaves no item pointing at old strings.
        std::vector<ResultItem> items = MakeItems(n, &paths);
        ItemOrder order{GetItemComparator(type, true), false};
        auto start = std::chrono::steady_clock::now();
        SortItems(items.data(), n, order);
        double full = MillisecondsSince(start);

        // One item gets its picture data, as after a thumbnail arrives.
        const int rounds = 200;
        std::mt19937 random(7);
        start = std::chrono::steady_clock::now();
        // The list is sorted before each round, so only the changed item can be out of place when
        // SortItems runs.
        for (int r = 0; r < rounds; ++r) {
            ResultItem& item = items[random() % static_cast<unsigned>(n)];
            item.fileType = 2;
            item.imageWidth = static_cast<int32_t>(random() % 4000 + 1);
            item.imageHeight = static_cast<int32_t>(random() % 3000 + 1);
            SortItems(items.data(), n, order);
        }
        // From milliseconds for all rounds to microseconds for one: 40 ms over 200 rounds is 200
        // us.
        double oneChange = MillisecondsSince(start) * 1000.0 / rounds;

        const int searches = 100000;
        int found = 0;
        start = std::chrono::steady_clock::now();
        for (int s = 0; s < searches; ++s) {
            int position = 0;
            // Looks for items that are in the list, going round it when n is smaller: with 5000
            // items each is sought 20 times. Summing the results uses them, so the searches cannot
            // be optimised away, and a sum of 0 is reported in the printed row.
            found += FindItemPosition(items.data(), n, items[static_cast<size_t>(s % n)], order, &position);
        }
        double perMs = searches / MillisecondsSince(start);
        printf("%-8s %14.2f %18.1f %20.0f%s\n", names[type], full, oneChange, perMs, found ? "" : " (none found)");
    }
    return 0;
}
