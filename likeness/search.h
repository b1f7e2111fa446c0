#pragma once

// One search of a started run (see StartRun): prepares the source, counts
// the candidates, walks the folders reporting hits through the hit gate,
// then reports the kept extra results best first. Answers 1 when the run
// went through, 0 when the source could not be prepared, the run was
// stopped or a step failed. forms are the kCompare flags of the measure.
int RunSearch(const char* sourcePath,
              const char* folder,
              int includeSubfolders,
              double rate,
              unsigned nextCount,
              int forms);

// RunSearch of a source alone in a temporary folder of its own: the
// source, the folder's cache and the folder are removed as soon as the
// source's signatures are taken, before any folder is walked, so however
// the run ends (a stop, a failure, the process killed) it leaves nothing
// behind, and runs at the same time never share a cache.
int RunSearchOfTemporarySource(const char* sourcePath,
                               const char* folder,
                               int includeSubfolders,
                               double rate,
                               unsigned nextCount,
                               int forms);
