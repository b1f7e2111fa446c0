// Prints the speed of the measure (comparisons per second of one reference
// against 10,000 expanded candidates; "plain" is the cell-by-cell form the
// tests check it against, for comparison), of the search-all grouping pass
// (10,000 collected pictures, a fifth of all pairs within the white-score
// window, against scoring every pair of the window in full) and of
// signature computation (one 4-megapixel JPEG). Usage: likeness_bench
// [picture.jpg]; without a picture one is made with ImageMagick's convert
// in the temporary folder.

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "likeness/run_frame.h"
#include "likeness/search_all.h"
#include "likeness/signature_compute.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "likeness/tests/measure_fixtures.h"
#include "likeness/tests/naive_measure.h"

namespace {

constexpr int kCandidates = 10000;

// The steady clock does not jump when the system time is set, so the difference is never negative.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Prepares one reference and all candidates before any clock starts, then times only the scoring,
// once for each combination of form, mode and rotations.
void BenchMeasure() {
    // A fixed seed gives the same number sequence in every run, so that results can be compared
    // between builds.
    std::mt19937 random(42);
    SignatureEntry source = RandomEntry(random, 1600, 1200);
    static ReferenceSignature reference;
    // Built once, in power mode, and scored below in both modes.
    BuildReference(source, SignatureParams{LikenessModePower, 32, 1024}, &reference);
    std::vector<ComparisonForm> candidates(kCandidates);
    std::vector<std::pair<int, int>> sizes(kCandidates);
    for (int i = 0; i < kCandidates; ++i) {
        // A mix of near copies and unrelated pictures, as a folder holds them.
        SignatureEntry entry = i % 4 == 0 ? NearCopy(random, source, 2, 8) : RandomEntry(random, 1600, 1200);
        ExpandSignature(entry.colour, &entry.grey, &candidates[i]);
        // 800x600 has the reference's 4:3 shape, 1200x1600 is the same shape upright. As 3 and 4
        // share no factor, near copies get both: candidate 0 is a near copy at 800x600, candidate
        // 4 one at 1200x1600.
        sizes[i] = i % 3 == 0 ? std::make_pair(800, 600) : std::make_pair(1200, 1600);
    }
    for (int plain : {0, 1}) {
        for (int mode : {LikenessModeNormal, LikenessModePower}) {
            for (int rotations : {0, 1}) {
                SignatureParams params{mode, 32, 1024};
                // Adding up the scores keeps the compiler from dropping the calls. It is printed
                // divided by the rounds, so that lines with different round counts can be
                // compared.
                double checksum = 0;
                int rounds = 0;
                auto start = std::chrono::steady_clock::now();
                // Works in full rounds over all candidates until a second has passed; a slow form
                // still completes one round, however long that takes.
                do {
                    for (int i = 0; i < kCandidates; ++i) {
                        checksum += plain ? NaiveScore(reference, 1600, 1200, candidates[i], sizes[i].first,
                                                       sizes[i].second, rotations, mode)
                                          : ScoreCandidate(reference, 1600, 1200, candidates[i], sizes[i].first,
                                                           sizes[i].second, rotations, params);
                    }
                    ++rounds;
                } while (Seconds(start) < 1.0);
                // Read again after the last round, so the time beyond the second counts too: 3
                // rounds in 1.2 s print as 25,000 comparisons/s.
                double elapsed = Seconds(start);
                printf("%-8s %-6s %-16s %10.0f comparisons/s  (checksum %.3f)\n", plain ? "plain" : "measure",
                       mode == LikenessModePower ? "power" : "normal", rotations ? "with rotations" : "no rotations",
                       rounds * kCandidates / elapsed, checksum / rounds);
            }
        }
    }
}

// Does one addition per call and prints nothing, so the callback adds next to nothing to the timed
// pass.
int QUENBY_CALL CountGroup(const char*, int count, LikenessMatch*) {
    static int members;
    members += count;
    return 1;
}

int QUENBY_CALL GoOn(int, int) {
    return 1;
}

// 10,000 pictures, one in eight a near copy of an earlier one, white scores
// spread evenly over 10 points so that a fifth of all pairs lie within the
// window of 1 point.
void BenchGroupingPass() {
    const int count = 10000;
    std::mt19937 random(17);
    std::vector<SignatureEntry> entries;
    std::vector<double> whiteScores;
    for (int i = 0; i < count; ++i) {
        // The first near copy comes at i = 7, so the modulus is never zero and the index always
        // falls on an entry already stored.
        entries.push_back(i % 8 == 7 ? NearCopy(random, entries[random() % i], 1, 20)
                                     : RandomEntry(random, 1600, 1200));
        // Gives values from 40 up to just under 50. Two such values lie within 1 point of each
        // other with a chance of 1 - 0.9 * 0.9 = 0.19, the fifth named above.
        whiteScores.push_back(40.0 + 10.0 * (random() % 100000) / 100000);
    }
    for (int mode : {LikenessModeNormal, LikenessModePower}) {
        for (int rotations : {0, 1}) {
            // The collection outlives a pass, so it is emptied and filled afresh for each
            // combination, before the clock starts.
            EmptyCollection();
            for (int i = 0; i < count; ++i) {
                const SignatureEntry& e = entries[i];
                CollectImage("picture", whiteScores[i], 0, e.width, e.height, 6, e.colour.palette, e.colour.map,
                             e.grey.palette, e.grey.map);
            }
            auto start = std::chrono::steady_clock::now();
            RunGroupingPass(rotations, CountGroup, GoOn, mode);
            double pass = Seconds(start);

            // What the pass did before the screen: every pair of the window
            // scored by the measure (groups taken out as the pass does).
            std::vector<int> order(count);
            for (int i = 0; i < count; ++i) {
                order[i] = i;
            }
            // With the highest white score first, the partners of a picture within the window
            // follow it without a gap. Those above it were already tried when they were the
            // reference themselves.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return whiteScores[a] > whiteScores[b]; });
            static ReferenceSignature reference;
            static ComparisonForm candidate;
            SignatureParams params{mode, 32, 1024};
            // Indexed by the position in the sorted order, as a and b are, not by the picture's
            // number; order[] leads from one to the other.
            std::vector<bool> used(count, false);
            long pairs = 0;
            // Starts after the sort, so the time covers building references, expanding candidates
            // and scoring.
            start = std::chrono::steady_clock::now();
            for (int a = 0; a < count; ++a) {
                if (used[a]) {
                    continue;
                }
                const SignatureEntry& r = entries[order[a]];
                BuildReference(r, params, &reference);
                // Ends at the first picture more than 1 point below the reference: for a reference
                // at 45.0, at the first one under 44.0.
                for (int b = a + 1; b < count && whiteScores[order[b]] >= whiteScores[order[a]] - 1.0; ++b) {
                    if (used[b]) {
                        continue;
                    }
                    const SignatureEntry& c = entries[order[b]];
                    // Only power mode gets the grey signature expanded, so normal mode is not
                    // charged for that work.
                    ExpandSignature(c.colour, mode == LikenessModePower ? &c.grey : nullptr, &candidate);
                    ++pairs;
                    if (ScoreCandidate(reference, r.width, r.height, candidate, c.width, c.height, rotations, params) >=
                        90.0) {
                        // A picture that scores 90 or more joins this group and is passed over
                        // from then on, both as a candidate and as a reference.
                        used[b] = true;
                    }
                }
            }
            double full = Seconds(start);
            printf(
                "grouping pass %-6s %-16s %d pictures, %ld pairs in the window: %.2f s (every pair scored: %.2f s, "
                "%.1f times as long)\n",
                mode == LikenessModePower ? "power" : "normal", rotations ? "with rotations" : "no rotations", count,
                pairs, pass, full, full / pass);
        }
    }
    EmptyCollection();
}

void BenchSignature(std::string picture) {
    if (picture.empty()) {
        const char* tmp = getenv("TMPDIR");
        // An unset and an empty TMPDIR both lead to /tmp.
        picture = std::string(tmp && *tmp ? tmp : "/tmp") + "/likeness_bench_4mp.jpg";
        std::string command =
            "convert -size 2448x1632 plasma:fractal -seed 7 -quality 90 '" + picture + "' 2>/dev/null";
        // Without a picture only this benchmark is given up; the results printed before it stand.
        if (system(command.c_str()) != 0) {
            printf("signature: no picture given and convert failed\n");
            return;
        }
    }
    // Splits the path into the two parts ComputeSignature takes: "/tmp/x.jpg" becomes "/tmp" and
    // "x.jpg", a bare "x.jpg" gets the folder ".".
    size_t slash = picture.rfind('/');
    std::string folder = slash == std::string::npos ? "." : picture.substr(0, slash);
    std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    for (int mode : {LikenessModeNormal, LikenessModePower}) {
        // The mode enters through StartRun, and the loop takes its parameters from RunParams(), so
        // this call has to come first for each mode.
        StartRun(nullptr, nullptr, nullptr, mode);
        static ComputedSignature computed;
        const int rounds = 10;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            // Each round computes the same picture anew. A failure leaves the function, so the
            // other mode is not tried either.
            if (!ComputeSignature(folder.c_str(), name.c_str(), RunParams(), &computed) || !computed.decoded) {
                printf("signature: %s could not be decoded\n", picture.c_str());
                return;
            }
        }
        // The total is in seconds, so * 1000 / rounds gives the mean in milliseconds: 0.5 s for 10
        // rounds is 50 ms.
        printf("signature %-6s %dx%d: %.2f ms per picture\n", mode == LikenessModePower ? "power" : "normal",
               computed.width, computed.height, Seconds(start) * 1000 / rounds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    BenchMeasure();
    BenchGroupingPass();
    BenchSignature(argc > 1 ? argv[1] : "");
    return 0;
}
