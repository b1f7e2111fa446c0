#pragma once

#include <stddef.h>
#include <stdint.h>

#include "quenby/lists/result_list.h"

// The shell's drop-file block (a DROPFILES header and the names) that a
// drag-out hands to the drag-and-drop library: in one block of global
// memory from RasGMalloc, which the receiver of the block frees with
// RasFree.
//
//   0   offset of the file list (20)
//   4   drop point x, y (0, 0)
//   12  non-client flag (0)
//   16  wide-names flag
//   20  the names, each with its terminator, then one more zero: 8-bit
//       names end with 2 zero bytes, UTF-16 names with one zero unit.
//
// The block is 2 x (sum of the name lengths + 1 per name) + 24 bytes long,
// more when UTF-16 names need it: their size is taken from the conversion,
// so no name is ever cut.

constexpr int kDropFilesHeaderSize = 20;

// Converts an 8-bit name to UTF-16: with a null target answers the units
// needed, the terminator included; otherwise writes that many units.
// Answers 0 when the name cannot be converted.
typedef int (*DropNameConverter)(const char* name, uint16_t* target, int capacity);

// The block of count names in their order, with UTF-16 names through the
// converter when wide is set. Null when memory runs out or a name cannot be
// converted (no block with a name missing or changed).
void* BuildDropFileBlock(const char* const* names, int count, int wide, DropNameConverter convert);

// The block of the list's selected items in index order, wide when the
// running system wants UTF-16 names; null when nothing is selected or the
// block cannot be built.
void* BuildSelectionDropBlock(const ResultList& list);
