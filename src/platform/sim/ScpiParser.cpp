/*
 * Splits SCPI message text into units, headers, keyword nodes and parameters, and matches keywords
 * against long-form patterns. SplitUnits cuts a message at semicolons outside quotes. ParseUnit
 * splits one unit into header, query flag, nodes and parameter text. SplitParameters then cuts the
 * parameter text at commas. Only ASCII letters and four blank characters get special treatment.
 */
#include "platform/sim/ScpiParser.h"

#include <cctype>

namespace hm::sim {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string Upper(std::string_view text) {
    std::string out(text);
    // Only ASCII a to z change; every other byte passes through unchanged.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitUnits(std::string_view message) {
    std::vector<std::string> units;
    std::string current;
    char quote = 0;
    for (char c : message) {
        // Inside quotes every character, ';' included, goes into the unit until the same quote
        // character closes it. A quote left open takes the rest of the message.
        if (quote) {
            if (c == quote) quote = 0;
            current += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            current += c;
        } else if (c == ';') {
            units.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is always pushed, so an empty message gives one empty unit, and "A;;B" or a
    // trailing ";" gives empty units too.
    units.push_back(std::move(current));
    return units;
}

std::optional<ScpiUnit> ParseUnit(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // The header ends at the first blank; everything after it, trimmed, becomes the parameter
    // text.
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    ScpiUnit unit;
    std::string_view header = text.substr(0, end);
    unit.parameters = std::string(Trim(text.substr(end)));
    if (!header.empty() && header.back() == '?') {
        unit.query = true;
        header.remove_suffix(1);
    }
    unit.header = std::string(header);
    // A common header keeps one upper-cased node. Keyword nodes keep their case and are
    // upper-cased only when matched.
    if (!header.empty() && header.front() == '*') {
        unit.common = true;
        unit.nodes.push_back(Upper(header));
        return unit;
    }
    if (!header.empty() && header.front() == ':') header.remove_prefix(1);
    while (true) {
        size_t colon = header.find(':');
        unit.nodes.emplace_back(header.substr(0, colon));
        // The last node takes the rest of the header; "A::B" yields an empty middle node.
        if (colon == std::string_view::npos) break;
        header.remove_prefix(colon + 1);
    }
    return unit;
}

std::string ShortForm(std::string_view pattern) {
    std::string out;
    // Keeps every character that is not a lower-case letter: "AVERage" gives "AVER", and digits
    // and "*" stay.
    for (char c : pattern)
        if (!(c >= 'a' && c <= 'z')) out += c;
    return out;
}

bool KeywordMatches(std::string_view keyword, std::string_view pattern) {
    const std::string k = Upper(keyword);
    // Accepts the short form or the whole long form in any case. "aver" and "Average" match
    // "AVERage"; "AVERA" does not.
    return k == ShortForm(pattern) || k == Upper(pattern);
}

std::vector<std::string> SplitParameters(std::string_view parameters) {
    std::vector<std::string> items;
    // Blank text gives no items. Otherwise each comma starts a new item, so "1,,2" gives an empty
    // middle item.
    if (Trim(parameters).empty()) return items;
    while (true) {
        size_t comma = parameters.find(',');
        items.emplace_back(Trim(parameters.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        parameters.remove_prefix(comma + 1);
    }
    return items;
}

}  // namespace hm::sim
