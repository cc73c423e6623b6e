/*
 * Reads JSON text into sample types and checks both the values and the exact warnings. Each sample
 * type lists its keys in a Fields template, which the reader calls with a visitor; enumerations
 * supply a name table, and the polymorphic shapes a table from class name to reader function.
 * Reading starts from an object with its constructor values, so a missing or bad key leaves a
 * default in place and a bad one adds a warning. Only a document that cannot be parsed, is not an
 * object or cannot be opened fails as a whole.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/JsonReader.h"

namespace Sample {

// The values work as bits: Apple (1) combined with Pear (2) gives Plum (3), which the
// comma-separated form in the tests relies on.
enum class Fruit : int { None = 0, Apple = 1, Pear = 2, Plum = 3 };
inline constexpr Veldane::Engine::EnumName<Fruit> kFruitNames[] = {
    {Fruit::None, "None"}, {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}};
// The argument's value is not used; its type alone selects the right table.
constexpr std::span<const Veldane::Engine::EnumName<Fruit>> EnumNames(Fruit) {
    return kFruitNames;
}
constexpr std::string_view EnumTypeName(Fruit) {
    return "Fruit";
}

// The destructor is virtual because a Holder owns circles through pointers to Shape. Fields is a
// template and so cannot be virtual, which is why the concrete class is picked from the table in
// JsonClasses.
struct Shape {
    virtual ~Shape() = default;
    int size = 7;
    template <typename V>
    void Fields(V& v) {
        v("size", size);
    }
};

struct Circle final : Shape {
    float radius = 1.0f;
    template <typename V>
    void Fields(V& v) {
        // Without this call "size" would be an unknown key inside a circle.
        Shape::Fields(v);
        v("radius", radius);
    }
};

// Maps the "$type" text to the function that reads that class. The pointer argument only selects
// the overload. The array is static because the returned span does not own it.
std::span<const Veldane::Engine::JsonClass<Shape>> JsonClasses(const Shape*) {
    static const Veldane::Engine::JsonClass<Shape> classes[] = {
        {"Sample.Shape", &Veldane::Engine::ReadJsonClass<Shape, Shape>},
        {"Sample.Circle", &Veldane::Engine::ReadJsonClass<Circle, Shape>},
    };
    return classes;
}

// Nearly all the starting values differ from zero or empty, so a test can tell a value that was
// kept from one that was reset.
struct Holder {
    int count = 5;
    std::string name = "deck";
    bool open = false;
    double speed = 1.5;
    Fruit fruit = Fruit::Pear;
    std::vector<int> numbers = {9};
    std::map<Fruit, int> stock = {{Fruit::Apple, 1}, {Fruit::Plum, 2}};
    std::vector<std::unique_ptr<Shape>> shapes;

    template <typename V>
    void Fields(V& v) {
        v("count", count);
        v("name", name);
        v("open", open);
        v("speed", speed);
        v("fruit", fruit);
        v("numbers", numbers);
        v("stock", stock);
        v("shapes", shapes);
    }
};

}  // namespace Sample

namespace {

using Sample::Fruit;
using Sample::Holder;
using Veldane::Engine::JsonResult;
using Veldane::Engine::ReadJsonText;

JsonResult<Holder> Read(const char* text) {
    return ReadJsonText<Holder>(text, "deck.json");
}

// The single warning's "path: text", or "" when there is none; more than one fails the test.
std::string OnlyWarning(const JsonResult<Holder>& r) {
    // A non-fatal check, since the fatal ones can only be used in functions that return void.
    EXPECT_LE(r.warnings.size(), 1u);
    if (r.warnings.empty()) return "";
    EXPECT_EQ(r.warnings[0].source, "deck.json");
    return r.warnings[0].path + ": " + r.warnings[0].text;
}

TEST(JsonReader, MissingKeysKeepConstructorValuesAndReservedKeysAreIgnored) {
    // The second document holds only reserved keys, and they must neither change a value nor raise
    // an unknown-key warning.
    for (const char* doc : {"{}", R"({"$id": "3", "$ref": "1", "$version": 2})"}) {
        const auto r = Read(doc);
        ASSERT_TRUE(r.IsOk()) << doc;
        EXPECT_TRUE(r.warnings.empty()) << doc;
        EXPECT_EQ(r.value->count, 5);
        EXPECT_EQ(r.value->name, "deck");
        EXPECT_EQ(r.value->speed, 1.5);
        EXPECT_EQ(r.value->fruit, Fruit::Pear);
        EXPECT_EQ(r.value->numbers, std::vector<int>{9});
        EXPECT_EQ(r.value->stock, (std::map<Fruit, int>{{Fruit::Apple, 1}, {Fruit::Plum, 2}}));
    }
    // Fields inside "$content" are read as if they stood in the outer object.
    const auto wrapped = Read(R"({"$content": {"count": 8}})");
    ASSERT_TRUE(wrapped.IsOk());
    EXPECT_EQ(wrapped.value->count, 8);
}

TEST(JsonReader, EnumerationForms) {
    struct Case {
        const char* doc;
        Fruit expected;
        const char* warning;
    };
    // Names joined by commas are combined as bits, so "Apple, Pear" is 1 | 2 = 3, Plum. Digits in
    // a string count as a number. Names are case-sensitive, and one unknown name drops the whole
    // value: "Apple, Kiwi" leaves the default Pear, not Apple.
    const Case cases[] = {
        {R"({"fruit": "Apple"})", Fruit::Apple, ""},
        {R"({"fruit": 3})", Fruit::Plum, ""},
        {R"({"fruit": 0})", Fruit::None, ""},
        {R"({"fruit": "Apple, Pear"})", Fruit::Plum, ""},
        {R"({"fruit": "Apple,Pear"})", Fruit::Plum, ""},
        {R"({"fruit": "1"})", Fruit::Apple, ""},
        {R"({"fruit": "apple"})", Fruit::Pear, "fruit: unknown Fruit name 'apple'; value ignored"},
        {R"({"fruit": "Apple, Kiwi"})", Fruit::Pear, "fruit: unknown Fruit name 'Kiwi'; value ignored"},
        {R"({"fruit": 9})", Fruit::Pear, "fruit: 9 is not a Fruit value; value ignored"},
        {R"({"fruit": -1})", Fruit::Pear, "fruit: -1 is not a Fruit value; value ignored"},
        {R"({"fruit": true})", Fruit::Pear, "fruit: expected a Fruit name or number; value ignored"},
    };
    for (const auto& c : cases) {
        const auto r = Read(c.doc);
        ASSERT_TRUE(r.IsOk()) << c.doc;
        EXPECT_EQ(r.value->fruit, c.expected) << c.doc;
        EXPECT_EQ(OnlyWarning(r), c.warning) << c.doc;
    }
}

TEST(JsonReader, ScalarFieldsOfTheWrongKindKeepTheirValue) {
    struct Case {
        const char* doc;
        int count;
        const char* warning;
    };
    // 30.0 has no fraction, so it counts as an integer, while 30.5 is refused and not rounded.
    // 9999999999 is too large for an int, and 18446744073709551615 is 2^64 - 1, which would turn
    // into -1 if it were simply cut down. In the later rows count becomes 1, which shows that a
    // bad or unknown key does not stop the other fields.
    const Case cases[] = {
        {R"({"count": 30})", 30, ""},
        {R"({"count": 30.0})", 30, ""},
        {R"({"count": 30.5})", 5, "count: expected an integer; value ignored"},
        {R"({"count": "30"})", 5, "count: expected an integer; value ignored"},
        {R"({"count": 9999999999})", 5, "count: number out of range; value ignored"},
        {R"({"count": 18446744073709551615})", 5, "count: number out of range; value ignored"},
        {R"({"count": 1, "name": 4})", 1, "name: expected a string; value ignored"},
        {R"({"count": 1, "open": 1})", 1, "open: expected true or false; value ignored"},
        {R"({"count": 1, "cuont": 2})", 1, "cuont: unknown key; ignored"},
        {R"({"count": 1, "numbers": 4})", 1, "numbers: expected a list; value ignored"},
    };
    for (const auto& c : cases) {
        const auto r = Read(c.doc);
        ASSERT_TRUE(r.IsOk()) << c.doc;
        EXPECT_EQ(r.value->count, c.count) << c.doc;
        EXPECT_EQ(OnlyWarning(r), c.warning) << c.doc;
    }
}

TEST(JsonReader, FloatFieldsRefuseNumbersBeyondTheirRange) {
    struct Case {
        const char* radius;
        float expected;
        const char* warning;
    };
    // The largest float is about 3.4028e38, so 3.4e38 still fits and 1e39 in either direction does
    // not. A refused number leaves the radius at 1 and does not become infinity.
    const Case cases[] = {
        {"2.5", 2.5f, ""},
        {"3.4e38", 3.4e38f, ""},
        {"1e300", 1.0f, "shapes[0].radius: number out of range; value ignored"},
        {"-1e39", 1.0f, "shapes[0].radius: number out of range; value ignored"},
    };
    for (const auto& c : cases) {
        // The radius is put in as text, so the number goes through the parser just as it would
        // from a file.
        const std::string doc = std::string(R"({"shapes": [{"$type": "Sample.Circle", "radius": )") + c.radius + "}]}";
        const auto r = Read(doc.c_str());
        ASSERT_TRUE(r.IsOk()) << doc;
        ASSERT_EQ(r.value->shapes.size(), 1u) << doc;
        EXPECT_EQ(static_cast<const Sample::Circle&>(*r.value->shapes[0]).radius, c.expected) << doc;
        EXPECT_EQ(OnlyWarning(r), c.warning) << doc;
    }
    // A double field takes the whole range the parser accepts.
    EXPECT_EQ(Read(R"({"speed": 1e300})").value->speed, 1e300);
}

TEST(JsonReader, DictionaryFormsAddToOrReplaceConstructorEntries) {
    struct Case {
        const char* doc;
        std::map<Fruit, int> expected;
        const char* warning;
    };
    // Entries are merged into the two the constructor made: a new key is added, an existing one is
    // overwritten, and keys that are not mentioned stay. In the list form a key may be a number,
    // so 1 means Apple, and its value 0 is stored like any other. An entry that fails is not
    // inserted at all: "many" leaves no Pear with a zero, and Kiwi does not keep the Pear beside
    // it from being read.
    const Case cases[] = {
        {R"({"stock": {"Pear": 4}})", {{Fruit::Apple, 1}, {Fruit::Pear, 4}, {Fruit::Plum, 2}}, ""},
        {R"({"stock": {"Apple": 6}})", {{Fruit::Apple, 6}, {Fruit::Plum, 2}}, ""},
        {R"({"stock": [{"Key": "Pear", "Value": 4}, {"Key": 1, "Value": 0}]})",
         {{Fruit::Apple, 0}, {Fruit::Pear, 4}, {Fruit::Plum, 2}},
         ""},
        {R"({"stock": {"Kiwi": 4, "Pear": 3}})",
         {{Fruit::Apple, 1}, {Fruit::Pear, 3}, {Fruit::Plum, 2}},
         "stock.Kiwi: unknown Fruit name 'Kiwi'; entry ignored"},
        {R"({"stock": [{"Key": "Pear"}]})",
         {{Fruit::Apple, 1}, {Fruit::Plum, 2}},
         "stock[0]: expected an object with \"Key\" and \"Value\"; entry ignored"},
        {R"({"stock": {"Pear": "many"}})",
         {{Fruit::Apple, 1}, {Fruit::Plum, 2}},
         "stock.Pear: expected an integer; entry ignored"},
        {R"({"stock": 3})",
         {{Fruit::Apple, 1}, {Fruit::Plum, 2}},
         "stock: expected an object or a list of {\"Key\", \"Value\"}; value ignored"},
    };
    for (const auto& c : cases) {
        const auto r = Read(c.doc);
        ASSERT_TRUE(r.IsOk()) << c.doc;
        EXPECT_EQ(r.value->stock, c.expected) << c.doc;
        EXPECT_EQ(OnlyWarning(r), c.warning) << c.doc;
    }
}

TEST(JsonReader, ListElementsThatFailAreLeftOutAndTheRestIsRead) {
    // Of the seven shapes, those at 1, 3 and 4 are refused: an unknown class, a plain number and a
    // "$type" that is not text. The other four move up, so the results at 1, 2 and 3 come from
    // positions 2, 5 and 6 of the document.
    const auto r = Read(R"({"numbers": [1, "two", 3],
        "shapes": [{"$type": "Sample.Circle", "radius": 2.5, "size": 1},
                   {"$type": "Sample.Square", "size": 2},
                   {"size": 3},
                   4,
                   {"$type": 12},
                   {"$type": "Sample.Circle", "$content": {"radius": 4}},
                   {"$type": "Sample.Shape", "size": 6}]})");
    ASSERT_TRUE(r.IsOk());
    EXPECT_EQ(r.value->numbers, (std::vector<int>{1, 3}));
    ASSERT_EQ(r.value->shapes.size(), 4u);
    const auto* circle = dynamic_cast<const Sample::Circle*>(r.value->shapes[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 2.5f);
    EXPECT_EQ(circle->size, 1);
    // No "$type": the list's own class.
    EXPECT_EQ(dynamic_cast<const Sample::Circle*>(r.value->shapes[1].get()), nullptr);
    EXPECT_EQ(r.value->shapes[1]->size, 3);
    // A "$type" beside "$content" still decides the class, while the fields come from the inner
    // object.
    const auto* wrapped = dynamic_cast<const Sample::Circle*>(r.value->shapes[2].get());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->radius, 4.0f);
    EXPECT_EQ(r.value->shapes[3]->size, 6);

    std::vector<std::string> warnings;
    for (const auto& w : r.warnings) warnings.push_back(w.ToString());
    // Warnings come in document order, and their indexes count positions in the document, not in
    // the shortened result.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "deck.json: numbers[1]: expected an integer; entry left out",
                            "deck.json: shapes[1]: unknown class 'Sample.Square'; entry left out",
                            "deck.json: shapes[3]: expected an object; entry left out",
                            "deck.json: shapes[4]: \"$type\" is not a string; entry left out",
                        }));
}

TEST(JsonReader, UnreadableDocumentsGiveErrorsNamingTheSource) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // The first text is 12 characters long and stops after the comma, so the parser reports column
    // 13, just past its end.
    const Case cases[] = {
        {R"({"count": 1,)", "deck.json: malformed JSON: parse error at line 1, column 13"},
        {"", "deck.json: malformed JSON"},
        {"[1, 2]", "deck.json: expected an object"},
        {R"("deck")", "deck.json: expected an object"},
    };
    for (const auto& c : cases) {
        const auto r = Read(c.doc);
        EXPECT_FALSE(r.IsOk()) << c.doc;
        // rfind with a start of 0 finds the text only at the very beginning, so this is a prefix
        // check and whatever the parser adds after it does not matter.
        EXPECT_EQ(r.ErrorText().rfind(c.error, 0), 0u) << c.doc << " gave " << r.ErrorText();
    }
    // When reading from a file, the path takes the place of the source name in the error.
    const auto missing = Veldane::Engine::ReadJsonFile<Holder>("/nonexistent/deck.json");
    EXPECT_FALSE(missing.IsOk());
    EXPECT_EQ(missing.ErrorText(), "/nonexistent/deck.json: cannot open file");
    const std::string folder = ::testing::TempDir();
    EXPECT_EQ(Veldane::Engine::ReadJsonFile<Holder>(folder).ErrorText(), folder + ": is a folder, not a file");
}

}  // namespace
