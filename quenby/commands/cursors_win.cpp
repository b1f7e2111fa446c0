/*
 * Loads cursors on first request and hands them out by id, which is the entry's place in one
 * growing table plus one. GetCursorId looks for a loaded entry before it registers a new one,
 * trying the substitute file ahead of the system cursor. SetCursorById and RestoreCursor share a
 * single remembered cursor, so nested sets do not stack. Entries are only appended, so an id stays
 * good until FreeCursors, which InitCursors also calls, empties the table.
 */
#include "quenby/commands/cursors.h"

#include <string.h>

#include "common/ascii_case.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/raster_heap.h"

namespace {

// system tells which member of the name union is valid: 1 for systemId, 0 for text.
struct CursorEntry {
    HCURSOR cursor;
    // A system cursor's numeric id, or a private copy of the resource name
    // or file path.
    union {
        UINT_PTR systemId;
        char* text;
    } name;
    int system;
};

struct CursorRegistry {
    CursorEntry* entries;
    int count;
    int capacity;
    HINSTANCE instance;
    char arrowReplacement[MAX_PATH];
    HCURSOR remembered;
    // Kept apart from remembered because SetCursor answers null when no cursor was shown, and that
    // null has to be restorable too.
    bool hasRemembered;
};

constexpr int kFirstCapacity = 8;

CursorRegistry gRegistry = {};

// A resource name given by number (MAKEINTRESOURCE) is compared as such.
bool IsNumericName(const char* name) {
    return IS_INTRESOURCE(name);
}

bool SameName(const CursorEntry& entry, int system, const char* name) {
    if (entry.system != (system ? 1 : 0)) {
        return false;
    }
    if (system) {
        return entry.name.systemId == reinterpret_cast<UINT_PTR>(name);
    }
    // Numbers are compared by value; handing one to the text comparison would read memory at a
    // small integer address.
    if (IsNumericName(name) || IsNumericName(entry.name.text)) {
        return entry.name.text == name;
    }
    return EqualsIgnoringAsciiCase(entry.name.text, name) != 0;
}

int FindCursor(int system, const char* name) {
    for (int i = 0; i < gRegistry.count; i++) {
        if (SameName(gRegistry.entries[i], system, name)) {
            return i + 1;
        }
    }
    return 0;
}

// The file that stands in for a system cursor, or null when none does.
const char* SubstituteFile(int system, const char* name) {
    if (!system) {
        return nullptr;
    }
    UINT_PTR id = reinterpret_cast<UINT_PTR>(name);
    if (id == reinterpret_cast<UINT_PTR>(IDC_WAIT)) {
        return kHourglassCursorFile;
    }
    if (id == reinterpret_cast<UINT_PTR>(IDC_ARROW) && gRegistry.arrowReplacement[0]) {
        return gRegistry.arrowReplacement;
    }
    return nullptr;
}

char* CopyName(const char* name) {
    if (IsNumericName(name)) {
        return const_cast<char*>(name);
    }
    return CopyTextToRasterHeap(name);
}

// A numeric name was never copied to the heap, so it must not reach RasFree.
void FreeName(char* name) {
    if (!IsNumericName(name)) {
        RasFree(name);
    }
}

// Registers a cursor: a system cursor, a program resource, or (fromFile) a
// cursor file by its path. Answers the new id or 0.
int RegisterCursor(int system, const char* name, bool fromFile) {
    // Room is secured before anything is loaded, so a refusal here has nothing to release.
    if (!GrowRasterTable(&gRegistry.entries, gRegistry.count, &gRegistry.capacity, kFirstCapacity)) {
        return 0;
    }
    CursorEntry entry = {};
    entry.system = system ? 1 : 0;
    if (system) {
        entry.name.systemId = reinterpret_cast<UINT_PTR>(name);
        entry.cursor = LoadCursorA(nullptr, name);
    } else {
        entry.name.text = CopyName(name);
        if (!entry.name.text) {
            return 0;
        }
        entry.cursor = fromFile ? LoadCursorFromFileA(name) : LoadCursorA(gRegistry.instance, name);
        if (!entry.cursor) {
            FreeName(entry.name.text);
            return 0;
        }
    }
    if (!entry.cursor) {
        return 0;
    }
    // The count after the append is the new id: the first cursor goes to entries[0] and gets id 1.
    gRegistry.entries[gRegistry.count] = entry;
    gRegistry.count++;
    return gRegistry.count;
}

}  // namespace

void InitCursors(HINSTANCE instance, const char* arrowReplacement) {
    FreeCursors();
    gRegistry.instance = instance;
    gRegistry.arrowReplacement[0] = '\0';
    // A path that does not fit with its closing zero is dropped whole, and the arrow then stays
    // the system's.
    if (arrowReplacement && strlen(arrowReplacement) < sizeof gRegistry.arrowReplacement) {
        strcpy(gRegistry.arrowReplacement, arrowReplacement);
    }
}

int GetCursorId(int system, const char* name) {
    if (!name) {
        return 0;
    }
    const char* substitute = SubstituteFile(system, name);
    int id = 0;
    // A substitute is registered as a non-system entry under its path, so it has to be looked up
    // that way; asking by IDC_WAIT would miss it.
    if (substitute) {
        id = FindCursor(0, substitute);
    }
    if (!id) {
        id = FindCursor(system, name);
    }
    if (id) {
        return id;
    }
    if (substitute) {
        id = RegisterCursor(0, substitute, true);
        if (id) {
            return id;
        }
        // The file did not load: the system cursor itself is registered, so
        // later requests find it directly.
    }
    return RegisterCursor(system, name, false);
}

HCURSOR SetCursorById(int id) {
    if (id < 1 || id > gRegistry.count) {
        return nullptr;
    }
    HCURSOR replaced = SetCursor(gRegistry.entries[id - 1].cursor);
    gRegistry.remembered = replaced;
    gRegistry.hasRemembered = true;
    return replaced;
}

void RestoreCursor() {
    if (!gRegistry.hasRemembered) {
        return;
    }
    SetCursor(gRegistry.remembered);
    gRegistry.remembered = nullptr;
    gRegistry.hasRemembered = false;
}

void FreeCursors() {
    for (int i = 0; i < gRegistry.count; i++) {
        CursorEntry& entry = gRegistry.entries[i];
        // System entries own nothing here: their cursor belongs to the system and their name is a
        // number.
        if (!entry.system) {
            DestroyCursor(entry.cursor);
            FreeName(entry.name.text);
        }
    }
    RasFree(gRegistry.entries);
    gRegistry.entries = nullptr;
    gRegistry.count = 0;
    gRegistry.capacity = 0;
    gRegistry.remembered = nullptr;
    gRegistry.hasRemembered = false;
}

int CursorCount() {
    return gRegistry.count;
}

int IsSystemCursorEntry(int id) {
    return id >= 1 && id <= gRegistry.count ? gRegistry.entries[id - 1].system : 0;
}
