/*
 * Looks up a dialog resource in the program's own module under a name that depends on the
 * interface language. LockResource yields a pointer into the loaded module, so callers have
 * nothing to release.
 */
#include "quenby/shell/dialog_templates.h"

#include <stdio.h>

#include "quenby/shell/startup_values.h"

const DLGTEMPLATE* FindDialogTemplate(const char* baseName) {
    char name[64];
    snprintf(name, sizeof(name), "%s%c", baseName, IsJapaneseInterface() ? 'J' : 'E');
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!resource) {
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}
