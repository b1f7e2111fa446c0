#pragma once

#include <windows.h>

// The dialog template of the interface language: the base name with "E" or
// "J" appended ("LIKENESSDLG" gives "LIKENESSDLGE"). Null when missing. The
// template lives as long as the program.
const DLGTEMPLATE* FindDialogTemplate(const char* baseName);
