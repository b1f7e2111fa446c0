#include "quenby/lists/drop_file_block.h"

#include <windows.h>

#include "outside/bitmill/bitmill.h"
#include "outside/toolbelt/toolbelt.h"

namespace {

// Names in the system code page; a byte sequence the code page does not
// define fails instead of becoming a replacement character.
int ConvertFromCodePage(const char* name, uint16_t* target, int capacity) {
    static_assert(sizeof(wchar_t) == sizeof(uint16_t), "UTF-16 units");
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, name, -1, reinterpret_cast<wchar_t*>(target),
                               target ? capacity : 0);
}

}  // namespace

void* BuildSelectionDropBlock(const ResultList& list) {
    int count = CountSelectedItems(list);
    if (count <= 0)
        return nullptr;
    // Borrowed: the item paths stay valid while the block is built.
    const char** names = static_cast<const char**>(RasMalloc(sizeof(const char*) * static_cast<size_t>(count)));
    if (!names)
        return nullptr;
    int n = 0;
    for (int i = NextSelectedItem(list, -1); i >= 0 && n < count; i = NextSelectedItem(list, i))
        names[n++] = list.items[i].path;
    int wide = (VexGetWindowsKind() & VEX_KIND_NT_FAMILY) ? 1 : 0;
    void* block = BuildDropFileBlock(names, n, wide, ConvertFromCodePage);
    RasFree(names);
    return block;
}
