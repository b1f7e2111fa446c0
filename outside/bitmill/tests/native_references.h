#pragma once

#include <string>
#include <vector>

// What the native build's decoders give for the fixtures (every file of
// fixtures/, fixtures/bad/ and fixtures/signatures/ both builds read), stored in
// fixtures/decodes.txt, so that the Windows build is held to the very same
// bytes: the type code and loader flags, the size, and a hash of the whole
// picture block of a full decode, of an exact reduced decode and of a
// thumbnail decode as Tolvo asks for one.

struct DecodeReference {
    std::string name;  // under fixtures/: "png-rgba.png", "bad/text.jpg"
    int type = 0;
    int loaderFlagA = 0;
    int loaderFlagB = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    std::string full;       // hash of the full decode's block
    std::string reduced;    // of the exact 13 x 9 reduced decode
    std::string thumbnail;  // of the decode fitted into 192 x 192
};

// The decodes of one fixture in this build; false when a loader gave null.
bool ComputeDecodeReference(const std::string& name, DecodeReference* out);

// "name type flagA flagB width height full reduced thumbnail".
std::string FormatDecodeLine(const DecodeReference& reference);
bool ParseDecodeLine(const std::string& line, DecodeReference* out);

// The stored references, in file order (empty when the file is missing).
std::vector<DecodeReference> StoredDecodeReferences();

// fixtures/decodes.txt.
std::string DecodeReferencePath();
