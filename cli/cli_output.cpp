#include "cli/cli_output.h"

#include <stdio.h>

namespace {

std::string Score(double score) {
    char text[32];
    snprintf(text, sizeof text, "%.3f", score);
    return text;
}

std::string MatchJson(const CliMatch& match) {
    return "{\"path\": " + JsonString(match.path) + ", \"score\": " + Score(match.score) + "}";
}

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

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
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
    std::vector<CliMatch> reached, next;
    for (const CliMatch& hit : hits) {
        (hit.score >= rate ? reached : next).push_back(hit);
    }
    return "{\n  \"source\": " + JsonString(source) + ",\n  \"folder\": " + JsonString(folder) +
           ",\n  \"rate\": " + Score(rate) + ",\n  \"hits\": " + MatchListJson(reached, "    ", "  ") +
           ",\n  \"next\": " + MatchListJson(next, "    ", "  ") + "\n}\n";
}

std::string FormatGroupsJson(const std::string& folder, const std::vector<CliGroup>& groups) {
    std::string out = "{\n  \"folder\": " + JsonString(folder) + ",\n  \"groups\": [";
    for (size_t i = 0; i < groups.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += "    {\"reference\": " + JsonString(groups[i].reference) +
               ",\n     \"members\": " + MatchListJson(groups[i].members, "       ", "     ") + "}";
    }
    out += groups.empty() ? "]" : "\n  ]";
    return out + "\n}\n";
}
