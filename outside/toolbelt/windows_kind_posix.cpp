/*
 * Answers the bare NT family bit, with version 0, on every call.
 */
#include "outside/toolbelt/toolbelt.h"

int QUENBY_CALL VexGetWindowsKind(void) {
    return VEX_KIND_NT_FAMILY;
}
