/*
 * Builds the output of a run as one string in three shapes: plain lines, records ended by a zero
 * byte, and a JSON document. Nothing is printed or sorted here; matches and groups keep the order
 * the caller gives them. The plain and zero-ended forms copy path bytes as they are, while the
 * JSON forms pass each path through JsonPathMember, where the UTF-8 check decides what is replaced
 * and whether the hexadecimal copy is added.
 */
#include "cli/cli_output.h"

#include <stdint.h>
#include <stdio.h>

namespace {

std::string Score(double score) {
    char text[32];
    snprintf(text, sizeof text, "%.3f", score);
    return text;
}

// Bytes of one UTF-8 character at text[i], or 0 when none starts there
// (a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8Length(const std::string& text, size_t i) {
    // Lead bytes C0 and C1 could only begin overlong forms, F5 and above only codes beyond
    // U+10FFFF, and 80 to BF are continuation bytes, so none of them may start a character.
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length;
    uint32_t code;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2, code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, code = c & 0x07u;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads up to text[i + length - 1].
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and then
        // 0x20AC, the euro sign.
        code = code << 6 | (next & 0x3Fu);
    }
    // Two-byte forms need no test, as C2 already starts at 0x80. E0 80 80 gives 0 and is overlong;
    // ED A0 80 gives 0xD800, a surrogate.
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

std::string MatchJson(const CliMatch& match) {
    return "{" + JsonPathMember("path", match.path) + ", \"score\": " + Score(match.score) + "}";
}

// indent goes before each entry, closing before the final bracket on its own line. An empty list
// is just "[]".
std::string MatchListJson(const std::vector<CliMatch>& matches, const std::string& indent, const std::string& closing) {
    std::string out = "[";
    for (size_t i = 0; i < matches.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += indent + MatchJson(matches[i]);
    }
    out += matches.empty() ? "]" : "\n" + closing + "]";
    return out;
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8Length(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string HexBytes(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type matters: with a signed char, bytes from 80 up would give a negative index
    // into kDigits.
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// A path of the bytes 61 E9 gives "path" with an a and U+FFFD, followed by "pathHex": "61e9".
std::string JsonPathMember(const std::string& key, const std::string& path) {
    std::string member = "\"" + key + "\": " + JsonString(path);
    if (!IsValidUtf8(path)) {
        member += ", \"" + key + "Hex\": \"" + HexBytes(path) + "\"";
    }
    return member;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = Utf8Length(text, i);
        // One byte is skipped, not a whole sequence, so valid text right after a bad byte is kept.
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is no UTF-8
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out + "\"";
}

std::string FormatHitsPlain(const std::vector<CliMatch>& hits) {
    std::string out;
    for (const CliMatch& hit : hits) {
        out += Score(hit.score) + "\t" + hit.path + "\n";
    }
    return out;
}

std::string FormatHitsNullEnded(const std::vector<CliMatch>& hits) {
    std::string out;
    for (const CliMatch& hit : hits) {
        out += Score(hit.score) + "\t" + hit.path;
        // Added as a single char, since a string literal would end at the zero and append nothing.
        out += '\0';
    }
    return out;
}

std::string FormatGroupsNullEnded(const std::vector<CliGroup>& groups) {
    std::string out;
    for (const CliGroup& group : groups) {
        out += group.reference;
        out += '\0';
        for (const CliMatch& member : group.members) {
            out += Score(member.score) + "\t" + member.path;
            out += '\0';
        }
        // This zero directly after the last record's own zero forms the empty record that tells
        // where the group ends.
        out += '\0';
    }
    return out;
}

std::string FormatGroupsPlain(const std::vector<CliGroup>& groups) {
    std::string out;
    for (const CliGroup& group : groups) {
        out += group.reference;
        for (const CliMatch& member : group.members) {
            out += "\t" + Score(member.score) + "\t" + member.path;
        }
        out += "\n";
    }
    return out;
}

std::string FormatHitsJson(const std::string& source,
                           const std::string& folder,
                           double rate,
                           const std::vector<CliMatch>& hits) {
    // The split uses the unrounded score: at rate 70, a hit of 69.9996 goes under "next" although
    // it is printed as 70.000.
    std::vector<CliMatch> reached, next;
    for (const CliMatch& hit : hits) {
        (hit.score >= rate ? reached : next).push_back(hit);
    }
    return "{\n  " + JsonPathMember("source", source) + ",\n  " + JsonPathMember("folder", folder) +
           ",\n  \"rate\": " + Score(rate) + ",\n  \"hits\": " + MatchListJson(reached, "    ", "  ") +
           ",\n  \"next\": " + MatchListJson(next, "    ", "  ") + "\n}\n";
}

std::string FormatGroupsJson(const std::string& folder, const std::vector<CliGroup>& groups) {
    std::string out = "{\n  " + JsonPathMember("folder", folder) + ",\n  \"groups\": [";
    for (size_t i = 0; i < groups.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += "    {" + JsonPathMember("reference", groups[i].reference) +
               ",\n     \"members\": " + MatchListJson(groups[i].members, "       ", "     ") + "}";
    }
    out += groups.empty() ? "]" : "\n  ]";
    return out + "\n}\n";
}
