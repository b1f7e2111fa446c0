#pragma once

#include "likeness/likeness.h"

// Pairs whose layout keys differ in more bits than this in every form are
// not compared. The key index meets every key within 11 bits and most of
// those a little further (a picture's copy cropped or re-toned strongly).
constexpr int kThoroughKeyDistance = 20;

constexpr double kSecondLookFrom = 55.0;
constexpr double kSecondLookAgreement = 0.94;

// A thorough grouping of the pictures of a folder tree: unlike the
// search-all run, which compares a picture only with those of nearly the
// same score against white, every picture may meet every other similar one.
// Pictures are found again through an index of their layout keys (which do
// not change with brightness, contrast or gamma), a pair whose score reaches
// the threshold (with the forms the flags ask for, kCompareTurns and
// kCompareMirrors) links its two pictures, and each set of linked pictures
// is one group. A group is reported with the first of its pictures in the
// collection as the reference and the others as members, best first, each
// with its score against the reference (which can lie below the threshold
// for a member linked through others). Groups go out in the order of their
// references.
//
// With secondLook, a pair whose score stays below the threshold but reaches
// kSecondLookFrom is linked when the brightness order of its cells agrees
// to kSecondLookAgreement (see second_look.h): copies in other tones (made
// brighter, darker, grey, of other contrast) are joined, different
// photographs of one scene are not.
//
// Progress: (pictures collected, pictures dealt with) after the first pass,
// as in search-all. Answers 1 when the run went through and found at least
// one picture, 0 otherwise (as LKLikenessAll).
int RunThoroughGroups(const char* folder,
                      int includeSubfolders,
                      int forms,
                      double threshold,
                      LikenessGroupProc group,
                      LikenessProgressProc progress,
                      int mode,
                      bool secondLook = false);

// The grouping of the pictures collected already (the first pass of
// search-all), reachable by the tests.
int RunThoroughGroupingPass(int forms,
                            double threshold,
                            LikenessGroupProc group,
                            LikenessProgressProc progress,
                            int mode,
                            bool secondLook = false);
