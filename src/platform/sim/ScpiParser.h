#pragma once
// Taking one SCPI message apart: program message units separated by ";" (not
// inside quoted strings), each a header (common "*XXX" or a ":"-separated path of
// keywords, "?" for a query) and its parameter text. Keywords match their short
// form (the upper-case letters of the pattern) or their long form, in any case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hm::sim {

struct ScpiUnit {
    std::string header;              // as sent, without the "?"
    std::vector<std::string> nodes;  // the path's keywords ("*IDN" for a common command)
    bool query = false;
    bool common = false;
    std::string parameters;  // the text after the header, blanks trimmed at both ends
};

std::vector<std::string> SplitUnits(std::string_view message);
// nullopt for an empty unit (only blanks).
std::optional<ScpiUnit> ParseUnit(std::string_view text);

// "SENSe" matches "SENS" and "SENSE" in any letter case.
bool KeywordMatches(std::string_view keyword, std::string_view pattern);
// The short form of a pattern: "SENSe" -> "SENS".
std::string ShortForm(std::string_view pattern);

std::string Upper(std::string_view text);
std::string_view Trim(std::string_view text);
// Parameter items separated by commas, each trimmed (an empty item stays).
std::vector<std::string> SplitParameters(std::string_view parameters);

}  // namespace hm::sim
