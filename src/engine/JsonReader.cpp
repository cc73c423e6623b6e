/*
 * Helps turn JSON text into typed values: it parses text, keeps track of where in the document the
 * reader is, collects messages, and converts integers with range checks. A Scope extends the
 * context's path by a key or an index, and Warn and Error copy the path as it stands, so a message
 * has to be raised while the right scope is open. ParseJsonText and ReadInteger report bad input
 * through the context and an empty or false result.
 */
#include "engine/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/DataFile.h"

namespace Veldane::Engine {

// Gives "source: path: text", or "source: text" for a message about the document's root.
std::string JsonMessage::ToString() const {
    std::string line = source;
    line += ": ";
    if (!path.empty()) {
        line += path;
        line += ": ";
    }
    line += text;
    return line;
}

void JsonReadContext::Warn(std::string text) {
    warnings.push_back({source, path, std::move(text)});
}

void JsonReadContext::Error(std::string text) {
    errors.push_back({source, path, std::move(text)});
}

void JsonReadContext::ErrorAt(std::string atPath, std::string text) {
    errors.push_back({source, std::move(atPath), std::move(text)});
}

// The character after the prefix must be '[', so with "tiles" as the list, "tilesets[0]" is not
// taken for one of its elements.
std::vector<std::string> JsonReadContext::LeftOutEntries(std::string_view listPath) const {
    std::vector<std::string> found;
    for (const std::string& entry : leftOut) {
        // Only direct elements of the list: "tiles[3]", not "tiles[3].inner[0]".
        if (entry.size() > listPath.size() && entry.compare(0, listPath.size(), listPath) == 0 &&
            entry[listPath.size()] == '[' &&
            entry.find_first_of(".[", listPath.size() + 1) == std::string::npos) {
            found.push_back(entry);
        }
    }
    return found;
}

// `previousLength` is taken before anything is appended, so it marks where the parent's path ends.
// The dot is left out at the root: key "tiles", index 3 and key "kind" build "tiles[3].kind".
JsonReadContext::Scope::Scope(JsonReadContext& context, std::string_view key)
    : context(context), previousLength(context.path.size()) {
    if (!context.path.empty()) context.path += '.';
    context.path += key;
}

JsonReadContext::Scope::Scope(JsonReadContext& context, std::size_t index)
    : context(context), previousLength(context.path.size()) {
    context.path += '[';
    context.path += std::to_string(index);
    context.path += ']';
}

// Belongs after the last field has been read, since a key not yet in `seenKeys` is reported as
// unknown. The scope makes the warning's path name the key itself.
void JsonFieldReader::ReportUnknownKeys() {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (IsReservedJsonKey(key) || key == "$type") continue;
        if (std::find(seenKeys.begin(), seenKeys.end(), key) != seenKeys.end()) continue;
        JsonReadContext::Scope scope(context, key);
        context.Warn("unknown key; ignored");
    }
}

// "$type" is not in this set; ReportUnknownKeys passes over it with a test of its own.
bool IsReservedJsonKey(std::string_view key) {
    return key == "$ref" || key == "$id" || key == "$version" || key == "$content";
}

// The views point into `text`, which must outlive them. Only spaces are trimmed, and empty names
// are kept for the caller to judge: "A, B" gives "A" and "B", "A,,B" has an empty name in the
// middle, and empty text gives one empty name.
std::vector<std::string_view> SplitEnumNames(std::string_view text) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string_view name =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        names.push_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonReadContext& context) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string what = e.what();
        const std::size_t bracket = what.find("] ");
        if (bracket != std::string::npos) what.erase(0, bracket + 2);
        context.Error("malformed JSON: " + what);
    } catch (const std::exception& e) {
        // Not every failure is a parse_error: a number too large for a double, such as 1e999,
        // makes the library throw out_of_range instead.
        context.Error(std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
    return DataFile::Read(path, out, error);
}

namespace JsonDetail {

// The whole text must be a number: "-12" passes, while "12a", " 12" and "+12" fail. `out` may
// already be written when the result is false, as "12a" stores 12 first.
bool ParseDecimal(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ReadInteger(JsonReadContext& context, const nlohmann::json& value, long long min, long long max,
                 long long& out) {
    long long number = 0;
    // Unsigned comes first because the library's is_number_integer is also true for unsigned
    // values. Read straight as long long, 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            context.Fail("number out of range");
            return false;
        }
        number = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        number = value.get<long long>();
    } else if (value.is_number_float()) {
        // 30.0 is a fine way to write 30; 30.5 is not an integer.
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < static_cast<double>(min) ||
            d > static_cast<double>(max)) {
            context.Fail("expected an integer");
            return false;
        }
        number = static_cast<long long>(d);
    } else {
        context.Fail("expected an integer");
        return false;
    }
    if (number < min || number > max) {
        context.Fail("number out of range");
        return false;
    }
    // Written only once the checks have passed, so a failed read leaves the caller's value as it
    // was.
    out = number;
    return true;
}

}  // namespace JsonDetail
}  // namespace Veldane::Engine
