#pragma once

// The folders a pass has entered, so that a folder reached again (through a
// symbolic link leading back into the walk) is not walked twice. On Windows
// every folder counts as new.
struct VisitedFolders;

// Null when memory runs out; the pass then goes on without the check.
VisitedFolders* OpenVisitedFolders();
void FreeVisitedFolders(VisitedFolders* visited);

// 1 when the folder was not entered before (it is now recorded), 0 when it
// was. A folder whose identity cannot be found counts as new.
int EnterFolderOnce(VisitedFolders* visited, const char* folder);
