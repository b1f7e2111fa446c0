// Prints the signatures the build computes for the fixtures of
// fixtures/signatures/, in the form of signatures.txt beside them:
// bitmill_fixture_signatures > outside/bitmill/tests/fixtures/signatures/signatures.txt

#include <stdio.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/fixture_signatures.h"

int main() {
    if (!BitMillInitialize(0, "", "")) {
        fprintf(stderr, "the raster layer did not start\n");
        return 1;
    }
    int status = 0;
    for (const std::string& name : SignatureFixtureNames()) {
        FixtureSignature signature;
        if (!ComputeFixtureSignature(name, &signature)) {
            fprintf(stderr, "%s: no signature\n", name.c_str());
            status = 1;
            continue;
        }
        printf("%s\n", FormatSignatureLine(signature).c_str());
    }
    BitMillEpilogue();
    return status;
}
