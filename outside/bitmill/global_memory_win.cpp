/*
 * Keeps one process-wide list of address and size pairs beside the blocks from GlobalAlloc, so
 * that a bare pointer can later be recognised, measured or freed. The functions outside the inner
 * namespace take the table's lock around their work on the list. FindAddress, RemoveAt and
 * Remember do not lock and rely on the caller holding it. An address is listed at most once,
 * because AllocateGlobalBlock drops an old entry before it adds the new one.
 */
#include <windows.h>

#include <stdlib.h>

#include <mutex>

#include "outside/bitmill/global_memory.h"

// Fixed global memory: the pointer is also the HGLOBAL that the shell's
// drop-file and clipboard calls take over. The addresses handed out are kept
// in a small table; blocks taken over by the shell leave stale entries, which
// are dropped when RasMalloc hands the same address out again.

namespace bitmill {
namespace {

struct GlobalTable {
    std::mutex lock;
    const void** addresses = nullptr;
    size_t* sizes = nullptr;
    int count = 0;
    int capacity = 0;
};

GlobalTable& Table() {
    static GlobalTable table;
    return table;
}

int FindAddress(GlobalTable& table, const void* block) {
    for (int i = table.count - 1; i >= 0; --i)
        if (table.addresses[i] == block)
            return i;
    return -1;
}

void RemoveAt(GlobalTable& table, int index) {
    // The last pair moves into the gap, so the entries keep no order.
    table.count--;
    table.addresses[index] = table.addresses[table.count];
    table.sizes[index] = table.sizes[table.count];
}

bool Remember(GlobalTable& table, const void* block, size_t size) {
    if (table.count == table.capacity) {
        int capacity = table.capacity ? table.capacity * 2 : 16;
        const void** addresses =
            static_cast<const void**>(realloc(table.addresses, sizeof(const void*) * size_t(capacity)));
        if (!addresses)
            return false;
        table.addresses = addresses;
        size_t* sizes = static_cast<size_t*>(realloc(table.sizes, sizeof(size_t) * size_t(capacity)));
        if (!sizes)
            return false;
        table.sizes = sizes;
        // Raised only once both arrays have grown. If the second realloc fails, the first array is
        // merely larger than needed and the old capacity still holds for both.
        table.capacity = capacity;
    }
    table.addresses[table.count] = block;
    table.sizes[table.count] = size;
    table.count++;
    return true;
}

}  // namespace

void* AllocateGlobalBlock(size_t size) {
    void* block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size ? size : 1);
    if (!block)
        return nullptr;
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    int stale = FindAddress(table, block);
    if (stale >= 0)
        RemoveAt(table, stale);
    if (!Remember(table, block, size)) {
        // Without an entry FreeGlobalBlock would not know the block as its own, so it is given
        // back now.
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

bool FreeGlobalBlock(void* block) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    int index = FindAddress(table, block);
    if (index < 0)
        return false;
    // Entry and memory go under the same lock, so no other thread can record the address anew in
    // between.
    RemoveAt(table, index);
    GlobalFree(block);
    return true;
}

bool GlobalBlockSize(const void* block, size_t* size) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    int index = FindAddress(table, block);
    if (index < 0)
        return false;
    *size = table.sizes[index];
    return true;
}

void ForgetGlobalBlock(void* block) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.count == 0)
        return;
    int index = FindAddress(table, block);
    if (index >= 0)
        RemoveAt(table, index);
}

}  // namespace bitmill
