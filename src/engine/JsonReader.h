#pragma once
// Reader for the game's JSON data files (levels, configuration, tuning).
//
// File conventions:
// - A record is an object keyed by field name. Unknown keys are ignored (with a warning, so the level
//   checker can point at typos); a missing key keeps the constructor's value. A field that cannot be
//   read keeps its value too, with a warning naming the entry and field.
// - An enumeration is a member name, several names joined by commas (combined with |), or an integer;
//   the result must be a member of the enumeration.
// - A list is an array. For a class family (see JsonClass.h) each element names its class in "$type";
//   an element that names an unknown class, or cannot be read, is left out with a warning.
// - "$ref", "$id", "$version" and "$content" are reserved; a record written as {"$content": {...}}
//   is read from the inner object.
// - A dictionary keyed by an enumeration is an object keyed by member names, or an array of
//   {"Key", "Value"} objects; file entries are added to, or replace, the constructor's entries.
// Nothing here throws: the results carry error and warning messages that name source, entry and field.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/JsonClass.h"
#include "engine/JsonEnum.h"

namespace Veldane::Engine {

struct JsonMessage {
    std::string source;  // file or resource the document came from
    std::string path;    // entry and field, e.g. "tiles[12].type"; empty for the whole document
    std::string text;

    // "source: path: text", or "source: text" for the whole document.
    std::string ToString() const;
};

// Where the reader is inside a document, and what it found on the way.
class JsonReadContext {
public:
    explicit JsonReadContext(std::string source) : source(std::move(source)) {}

    const std::string& Source() const { return source; }
    const std::string& Path() const { return path; }

    void Warn(std::string text);  // at the current path
    void Error(std::string text);
    void ErrorAt(std::string atPath, std::string text);

    const std::vector<JsonMessage>& Warnings() const { return warnings; }
    const std::vector<JsonMessage>& Errors() const { return errors; }
    // Paths of the elements of the list at `listPath` (e.g. "tiles") that were left out.
    std::vector<std::string> LeftOutEntries(std::string_view listPath) const;

    // A value reader states why it failed; the caller that knows the consequence reports it.
    void Fail(std::string reason) { failure = std::move(reason); }
    std::string TakeFailure() { return std::exchange(failure, std::string()); }
    void NoteLeftOut() { leftOut.push_back(path); }

    // Adds one step ("key" or "[index]") to the path for its lifetime.
    class Scope {
    public:
        Scope(JsonReadContext& context, std::string_view key);
        Scope(JsonReadContext& context, std::size_t index);
        ~Scope() { context.path.resize(previousLength); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReadContext& context;
        std::size_t previousLength;
    };

private:
    std::string source;
    std::string path;
    std::string failure;
    std::vector<JsonMessage> warnings;
    std::vector<JsonMessage> errors;
    std::vector<std::string> leftOut;
};

// The outcome of reading a whole document: a value, or errors. Warnings may accompany either.
template <typename T>
struct JsonResult {
    std::optional<T> value;
    std::vector<JsonMessage> errors;
    std::vector<JsonMessage> warnings;

    bool IsOk() const { return value.has_value(); }
    // Every error, one per line.
    std::string ErrorText() const;
};

// ---------------------------------------------------------------------------------------------------
// Building blocks (used by the templates below and by tools that inspect a document).

// Parses text; on failure records an error naming the source and the position and answers nothing.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonReadContext& context);
// Reads a whole data file from the file system into `out` (a regular file, at most
// DataFile::MAX_BYTES); false (with an error) when it cannot.
bool ReadTextFile(const std::string& path, std::string& out, std::string* error);
// Splits "A, B ,C" into trimmed names; empty names are kept so they can be reported.
std::vector<std::string_view> SplitEnumNames(std::string_view text);
bool IsReservedJsonKey(std::string_view key);

template <typename T>
bool ReadJsonValue(JsonReadContext& context, const nlohmann::json& value, T& out);

// The visitor handed to a record's `Fields(visitor)`; each `visitor("name", field)` reads one key.
class JsonFieldReader {
public:
    JsonFieldReader(JsonReadContext& context, const nlohmann::json& object)
        : context(context), object(object) {}

    template <typename T>
    void operator()(std::string_view key, T& field) {
        seenKeys.push_back(key);
        const auto it = object.find(key);
        if (it == object.end()) return;
        JsonReadContext::Scope scope(context, key);
        if (!ReadJsonValue(context, *it, field)) context.Warn(context.TakeFailure() + "; value ignored");
    }

    // Warns about every key of the object that no field claimed.
    void ReportUnknownKeys();

private:
    JsonReadContext& context;
    const nlohmann::json& object;
    std::vector<std::string_view> seenKeys;
};

template <typename T>
concept JsonRecord = requires(T& record, JsonFieldReader& reader) {
    record.Fields(reader);
};

namespace JsonDetail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <typename T>
struct IsEnumMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsEnumMap<std::map<K, V, C, A>> : std::bool_constant<NamedEnum<K>> {};

bool ReadInteger(JsonReadContext& context, const nlohmann::json& value, long long min, long long max,
                 long long& out);
// The whole of `text` as a decimal integer (optional leading '-').
bool ParseDecimal(std::string_view text, long long& out);

// Parses a member name, comma-joined names or a decimal number.
template <NamedEnum E>
bool ParseEnumText(JsonReadContext& context, std::string_view text, E& out) {
    using U = std::underlying_type_t<E>;
    const std::string typeName(EnumTypeName(E{}));
    U combined = 0;
    long long number = 0;
    if (ParseDecimal(text, number)) {
        if (number < std::numeric_limits<U>::min() ||
            number > static_cast<long long>(std::numeric_limits<U>::max())) {
            context.Fail("'" + std::string(text) + "' is not a " + typeName + " value");
            return false;
        }
        combined = static_cast<U>(number);
    } else {
        for (const std::string_view name : SplitEnumNames(text)) {
            E member{};
            if (!EnumFromName(name, member)) {
                context.Fail("unknown " + typeName + " name '" + std::string(name) + "'");
                return false;
            }
            combined = static_cast<U>(combined | static_cast<U>(member));
        }
    }
    if (!IsEnumMember(static_cast<E>(combined))) {
        context.Fail("'" + std::string(text) + "' is not a " + typeName + " value");
        return false;
    }
    out = static_cast<E>(combined);
    return true;
}

template <NamedEnum E>
bool ReadEnum(JsonReadContext& context, const nlohmann::json& value, E& out) {
    using U = std::underlying_type_t<E>;
    const std::string typeName(EnumTypeName(E{}));
    if (value.is_string()) return ParseEnumText(context, value.get_ref<const std::string&>(), out);
    if (value.is_number()) {
        long long number = 0;
        if (!ReadInteger(context, value, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(),
                         number)) {
            return false;
        }
        if (!IsEnumMember(static_cast<E>(number))) {
            context.Fail(std::to_string(number) + " is not a " + typeName + " value");
            return false;
        }
        out = static_cast<E>(number);
        return true;
    }
    context.Fail("expected a " + typeName + " name or number");
    return false;
}

template <typename T>
bool ReadVector(JsonReadContext& context, const nlohmann::json& value, std::vector<T>& out) {
    if (!value.is_array()) {
        context.Fail("expected a list");
        return false;
    }
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        JsonReadContext::Scope scope(context, i);
        T element{};
        if (ReadJsonValue(context, value[i], element)) {
            out.push_back(std::move(element));
        } else {
            context.Warn(context.TakeFailure() + "; entry left out");
            context.NoteLeftOut();
        }
    }
    return true;
}

template <typename K, typename V, typename C, typename A>
void ReadMapEntry(JsonReadContext& context, const nlohmann::json& key, const nlohmann::json& value,
                  std::map<K, V, C, A>& out) {
    K parsedKey{};
    if (!ReadEnum(context, key, parsedKey)) {
        context.Warn(context.TakeFailure() + "; entry ignored");
        return;
    }
    V parsedValue{};
    if (!ReadJsonValue(context, value, parsedValue)) {
        context.Warn(context.TakeFailure() + "; entry ignored");
        return;
    }
    out[parsedKey] = std::move(parsedValue);
}

template <typename K, typename V, typename C, typename A>
bool ReadMap(JsonReadContext& context, const nlohmann::json& value, std::map<K, V, C, A>& out) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (IsReservedJsonKey(it.key())) continue;
            JsonReadContext::Scope scope(context, it.key());
            ReadMapEntry(context, nlohmann::json(it.key()), it.value(), out);
        }
        return true;
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            JsonReadContext::Scope scope(context, i);
            const nlohmann::json& entry = value[i];
            if (!entry.is_object() || !entry.contains("Key") || !entry.contains("Value")) {
                context.Warn("expected an object with \"Key\" and \"Value\"; entry ignored");
                continue;
            }
            ReadMapEntry(context, entry["Key"], entry["Value"], out);
        }
        return true;
    }
    context.Fail("expected an object or a list of {\"Key\", \"Value\"}");
    return false;
}

template <JsonRecord T>
bool ReadRecord(JsonReadContext& context, const nlohmann::json& value, T& out) {
    if (!value.is_object()) {
        context.Fail("expected an object");
        return false;
    }
    const auto content = value.find("$content");
    const nlohmann::json& fields = (content != value.end() && content->is_object()) ? *content : value;
    JsonFieldReader reader(context, fields);
    out.Fields(reader);
    reader.ReportUnknownKeys();
    return true;
}

template <typename Base>
bool ReadPolymorphic(JsonReadContext& context, const nlohmann::json& value, std::unique_ptr<Base>& out) {
    if (!value.is_object()) {
        context.Fail("expected an object");
        return false;
    }
    const auto type = value.find("$type");
    if (type == value.end()) {
        if constexpr (std::is_abstract_v<Base>) {
            context.Fail("missing \"$type\"");
            return false;
        } else {
            auto plain = std::make_unique<Base>();
            ReadRecord(context, value, *plain);
            out = std::move(plain);
            return true;
        }
    }
    if (!type->is_string()) {
        context.Fail("\"$type\" is not a string");
        return false;
    }
    const std::string& name = type->get_ref<const std::string&>();
    for (const JsonClass<Base>& entry : JsonClasses(static_cast<const Base*>(nullptr))) {
        if (entry.name == name) {
            out = entry.read(context, value);
            return out != nullptr;
        }
    }
    context.Fail("unknown class '" + name + "'");
    return false;
}

}  // namespace JsonDetail

// Reads one value of any supported type; on failure states the reason (`context.Fail`) and answers false,
// leaving `out` as it was.
template <typename T>
bool ReadJsonValue(JsonReadContext& context, const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            context.Fail("expected true or false");
            return false;
        }
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        long long number = 0;
        if (!JsonDetail::ReadInteger(context, value, std::numeric_limits<T>::min(),
                                     static_cast<long long>(std::numeric_limits<T>::max()), number)) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) {
            context.Fail("expected a number");
            return false;
        }
        // The parser gives finite doubles; a float field must not silently turn 1e300 into infinity.
        const double number = value.get<double>();
        if (number > static_cast<double>(std::numeric_limits<T>::max()) ||
            number < static_cast<double>(std::numeric_limits<T>::lowest())) {
            context.Fail("number out of range");
            return false;
        }
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) {
            context.Fail("expected a string");
            return false;
        }
        out = value.get<std::string>();
        return true;
    } else if constexpr (NamedEnum<T>) {
        return JsonDetail::ReadEnum(context, value, out);
    } else if constexpr (JsonDetail::IsVector<T>::value) {
        return JsonDetail::ReadVector(context, value, out);
    } else if constexpr (JsonDetail::IsEnumMap<T>::value) {
        return JsonDetail::ReadMap(context, value, out);
    } else if constexpr (JsonDetail::IsUniquePtr<T>::value) {
        static_assert(JsonPolymorphic<typename T::element_type>, "a pointer field needs a JsonClasses table");
        return JsonDetail::ReadPolymorphic(context, value, out);
    } else {
        static_assert(JsonRecord<T>, "no JSON reading for this type: give it a Fields(visitor) member");
        return JsonDetail::ReadRecord(context, value, out);
    }
}

// Builds a `Derived` from an element of a `Base` list; the usual entry of a JsonClasses table.
template <typename Derived, typename Base>
std::unique_ptr<Base> ReadJsonClass(JsonReadContext& context, const nlohmann::json& value) {
    auto record = std::make_unique<Derived>();
    JsonDetail::ReadRecord(context, value, *record);
    return record;
}

// Reads the document's root into `out`, then lets the record check itself when it has a
// `Validate(JsonReadContext&) const` member (which reports fatal problems with ErrorAt).
// Answers whether no error was recorded.
template <typename T>
bool ReadJsonRoot(JsonReadContext& context, const nlohmann::json& document, T& out) {
    try {
        if (!ReadJsonValue(context, document, out)) {
            context.Error(context.TakeFailure());
            return false;
        }
        if constexpr (requires(const T& record) { record.Validate(context); }) out.Validate(context);
    } catch (const std::exception& e) {
        context.Error(std::string("unreadable: ") + e.what());
    }
    return context.Errors().empty();
}

template <typename T>
JsonResult<T> MakeJsonResult(JsonReadContext& context, std::optional<T> value) {
    JsonResult<T> result;
    if (context.Errors().empty()) result.value = std::move(value);
    result.errors = context.Errors();
    result.warnings = context.Warnings();
    return result;
}

template <typename T>
JsonResult<T> ReadJsonText(std::string_view text, std::string source) {
    JsonReadContext context(std::move(source));
    std::optional<T> value;
    if (auto document = ParseJsonText(text, context)) {
        value.emplace();
        ReadJsonRoot(context, *document, *value);
    }
    return MakeJsonResult(context, std::move(value));
}

// Reads a file by file-system path; messages name the path.
template <typename T>
JsonResult<T> ReadJsonFile(const std::string& path) {
    std::string text;
    std::string error;
    if (!ReadTextFile(path, text, &error)) {
        JsonReadContext context(path);
        context.Error(error);
        return MakeJsonResult<T>(context, std::nullopt);
    }
    return ReadJsonText<T>(text, path);
}

template <typename T>
std::string JsonResult<T>::ErrorText() const {
    std::string text;
    for (const JsonMessage& message : errors) {
        if (!text.empty()) text += '\n';
        text += message.ToString();
    }
    return text;
}

}  // namespace Veldane::Engine
