/*
 * Checks a settings layer that signs what it writes: beside a value it keeps a check digest and
 * the index of the salt used, and a read whose digest does not match gives the caller's default.
 * The layer is static, working on the store last passed to Attach and the secrets last passed to
 * UseSecrets, so tests must set both up and detach before their store dies. Most tests write
 * through the layer, alter the raw store or the file's bytes beneath it, then read back through
 * the layer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "engine/SettingsStore.h"
#include "logging/DebugLog.h"

using Veldane::Core::ProfileSecrets;
using Veldane::Core::ProtectedSettingsStore;
using Veldane::Engine::SettingsStore;

namespace {

// Keeps its store on disk rather than in memory, because tests reopen it and damage its file.
struct StoreFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<SettingsStore> store;
    void SetUp() override {
        // The process id and the test's name keep parallel runs and neighbouring tests out of one
        // another's directories.
        dir = std::filesystem::temp_directory_path() /
              ("veldane-protected-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would otherwise be opened as
        // this test's profile.
        std::filesystem::remove_all(dir);
        store = SettingsStore::Open(dir.string());
        // Secrets outlive a test, so one that installed its own would make the next sign with
        // them.
        ProtectedSettingsStore::UseSecrets(ProfileSecrets::BuiltIn());
        ProtectedSettingsStore::Attach(store.get());
    }
    void TearDown() override {
        // Attach was given a raw pointer, so the layer lets go before the store is freed; the
        // files are deleted last, once the store is closed.
        ProtectedSettingsStore::Attach(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST(ProtectedSettingsStore, CheckValueIsMd5OfTheJoinedTextInLowerHex) {
    // Known digests: MD5("") and MD5("abc").
    EXPECT_EQ(ProtectedSettingsStore::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ProtectedSettingsStore::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const auto& secrets = ProfileSecrets::BuiltIn();
    ProtectedSettingsStore::UseSecrets(secrets);  // whatever an earlier test in the process used
    EXPECT_EQ(secrets.salts.size(), 143u);
    EXPECT_EQ(secrets.privateKey.size(), 22u);
    // The digest covers type, private key, salt and value joined by underscores, so 42 with salt 7
    // hashes "int_", the key, "_", salts[7] and "_42". With the type included, the same text
    // stored as a string gets another digest.
    EXPECT_EQ(ProtectedSettingsStore::CheckValue("int", "42", 7),
              ProtectedSettingsStore::Md5Hex("int_" + secrets.privateKey + "_" + secrets.salts[7] + "_42"));
    EXPECT_EQ(ProtectedSettingsStore::CheckValue("string", "héllo", 0),
              ProtectedSettingsStore::Md5Hex("string_" + secrets.privateKey + "_" + secrets.salts[0] + "_héllo"));
    // With 143 salts the valid indices run from 0 to 142; the nearest value beyond either end
    // yields an empty string instead of a digest.
    EXPECT_EQ(ProtectedSettingsStore::CheckValue("int", "1", 143), "");
    EXPECT_EQ(ProtectedSettingsStore::CheckValue("int", "1", -1), "");
}

TEST_F(StoreFixture, RoundTripsAndSurvivesReopen) {
    ProtectedSettingsStore::SetInt("num_coins", 250);
    ProtectedSettingsStore::SetInt("level_score_3", -7);
    ProtectedSettingsStore::SetString("NoAds", "False");
    ASSERT_TRUE(ProtectedSettingsStore::Save());
    // The assignment destroys the old store while the layer still points to it, so Attach has to
    // follow before any other call on the layer.
    store = SettingsStore::Open(dir.string());
    ProtectedSettingsStore::Attach(store.get());
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 250);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_3"), -7);
    EXPECT_EQ(ProtectedSettingsStore::GetString("NoAds"), "False");
    EXPECT_EQ(ProtectedSettingsStore::GetInt("absent", 9), 9);
    EXPECT_EQ(ProtectedSettingsStore::GetString("absent", "x"), "x");
}

TEST_F(StoreFixture, TamperedValuesReadAsDefaultsUntilTheNextWriteResignsThem) {
    struct Tamper {
        const char* what;
        void (*apply)(SettingsStore&);
    };
    // Each case alters one raw key and leaves the rest as signed, so a single mismatch must be
    // enough to refuse the value.
    const Tamper cases[] = {
        {"changed value", [](SettingsStore& s) { s.SetInt("num_coins", 99999); }},
        {"changed check value", [](SettingsStore& s) { s.SetString("num_coins_encryption_check", std::string(32, '0')); }},
        {"salt index out of range", [](SettingsStore& s) { s.SetInt("num_coins_used_key", 143); }},
        {"negative salt index", [](SettingsStore& s) { s.SetInt("num_coins_used_key", -1); }},
        {"check value removed", [](SettingsStore& s) { s.DeleteKey("num_coins_encryption_check"); }},
    };
    for (const Tamper& t : cases) {
        // Starts the round from a correctly signed 120, which proves that the refusal below comes
        // from this round's change alone.
        ProtectedSettingsStore::SetInt("num_coins", 120);
        ASSERT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 120);
        t.apply(*store);
        // The fallback 5 differs from both the signed 120 and the planted 99999, so neither can
        // leak through unnoticed.
        EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins", 5), 5) << t.what;
        EXPECT_TRUE(ProtectedSettingsStore::HasKey("num_coins")) << t.what;  // a failed check changes nothing
        ProtectedSettingsStore::SetInt("num_coins", 130);
        EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 130) << t.what;
    }
    store->SetString("RatedStar", "True");  // written without its check value
    EXPECT_EQ(ProtectedSettingsStore::GetString("RatedStar"), "");
}

TEST_F(StoreFixture, DeleteKeyTakesTheCompanionKeys) {
    ProtectedSettingsStore::SetInt("GiftDay", 12251230);
    ProtectedSettingsStore::DeleteKey("GiftDay");
    // Looks in the raw store, where the check value and the salt index are keys of their own.
    EXPECT_FALSE(store->HasKey("GiftDay"));
    EXPECT_FALSE(store->HasKey("GiftDay_encryption_check"));
    EXPECT_FALSE(store->HasKey("GiftDay_used_key"));
}

TEST_F(StoreFixture, DeploymentSecretsReplaceTheBuiltInOnesAndBadFilesAreRefused) {
    const auto file = dir / "secrets.json";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before it is loaded.
        std::ofstream(file) << R"({"privateKey": "another-key", "salts": ["abc12", "zz9zz"]})";
    }
    ProfileSecrets custom;
    std::string why;
    ASSERT_TRUE(ProfileSecrets::LoadFromFile(file.string(), custom, &why)) << why;
    ProtectedSettingsStore::SetInt("num_stars", 3);
    ProtectedSettingsStore::UseSecrets(custom);
    // The digest is recomputed with the new key. The new set has just two salts, so the stored
    // index may even lie past its end; either way the fallback -1 comes back.
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars", -1), -1);  // signed with the old secrets
    ProtectedSettingsStore::SetInt("num_stars", 4);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars"), 4);

    // Every text breaks one rule: it must parse, the private key must not be empty, there must be
    // at least one salt, and salts must be strings without capitals.
    const char* broken[] = {"not json", R"({"privateKey": "", "salts": ["abc"]})",
                            R"({"privateKey": "k", "salts": []})", R"({"privateKey": "k", "salts": ["UPPER"]})",
                            R"({"privateKey": "k", "salts": [5]})"};
    for (const char* text : broken) {
        std::ofstream(file, std::ios::trunc) << text;
        // Starts as a copy of the good secrets, so a loader that wrote fields before finding the
        // error would show up as a changed key.
        ProfileSecrets out = custom;
        EXPECT_FALSE(ProfileSecrets::LoadFromFile(file.string(), out, &why)) << text;
        EXPECT_EQ(why.find("another-key"), std::string::npos);  // never quotes a secret
        EXPECT_EQ(out.privateKey, "another-key") << text;        // untouched on failure
    }
}

namespace {
// Binary mode keeps every byte and offset as stored, which the page arithmetic below depends on.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

// When a damaged file is mended on opening, the values that did not come through are named in the
// log (they still read as their defaults); the values that did are not, nor is a mended index alone.
TEST_F(StoreFixture, AMendedFileNamesTheValuesItLost) {
    ProtectedSettingsStore::SetInt("num_coins", 1250);
    ProtectedSettingsStore::SetString("RatedStar", "True");
    ProtectedSettingsStore::SetInt("level_score_3", 22120);
    ASSERT_TRUE(ProtectedSettingsStore::Save());
    // The store is released before its file is copied, so the copy is a complete, closed file.
    ProtectedSettingsStore::Attach(nullptr);
    store.reset();
    const std::filesystem::path file = dir / "settings.db";
    const std::string pristine = ReadBytes(file);

    const struct {
        const char* name;
        // Pages are 4096 bytes counted from zero, so page 1 covers bytes 4096 to 8191 and page 2
        // bytes 8192 to 12287.
        size_t page;             // 1: the table's rows, 2: its key index
        const char* find;        // bytes to damage, as a bad disk might
        size_t offset;           // the byte of them that changes
        std::vector<std::string> lost;
    } cases[] = {
        {"a value's own name", 1, "RatedStar\x02" "True", 1, {"RatedStar"}},  // key, type 2, value
        {"the start of a check value's name", 1, "level_score_3_encryption_check", 1, {"level_score_3"}},
        {"the end of a check value's name", 1, "level_score_3_encryption_check", 15, {"level_score_3"}},
        {"the index only", 2, "RatedStar_used_key", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins again from the undamaged copy, so damage from one case never adds to the next.
        std::string bytes = pristine;
        // The search starts at the page's first byte. Text found on a later page, or not at all,
        // fails the bound below.
        const size_t at = bytes.find(c.find, c.page * 4096);
        ASSERT_LT(at, (c.page + 1) * 4096) << "not on the expected page";
        // Flipping bit 0x20 turns 'a' (0x61) into 'A' (0x41): the length stays the same and only
        // the content is wrong.
        bytes[at + c.offset] ^= 0x20;  // one letter's case
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        std::vector<std::string> warnings;
        // Stays in place through both Open and Attach, so warnings from either are collected. It
        // refers to this round's local list, so the old sink must return before the round ends.
        auto previous = Veldane::Logging::DebugLog::SetSink([&](Veldane::Logging::LogLevel level, std::string_view text) {
            if (level == Veldane::Logging::LogLevel::Warning) warnings.emplace_back(text);
        });
        auto mended = SettingsStore::Open(dir.string());
        ASSERT_TRUE(mended->WasRepaired());
        ProtectedSettingsStore::Attach(mended.get());
        Veldane::Logging::DebugLog::SetSink(std::move(previous));

        std::string report;
        for (const std::string& w : warnings)
            if (w.find("did not survive") != std::string::npos) report = w;
        if (c.lost.empty()) {
            EXPECT_EQ(report, "");
        } else {
            std::string names;
            // A single lost RatedStar gives "RatedStar", so the report must contain ": RatedStar"
            // and "1 value(s)".
            for (const std::string& key : c.lost) names += (names.empty() ? "" : ", ") + key;
            EXPECT_NE(report.find(": " + names), std::string::npos) << report;
            EXPECT_NE(report.find(std::to_string(c.lost.size()) + " value(s)"), std::string::npos) << report;
        }
        EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 1250);  // the rest came through
        for (const std::string& key : c.lost) EXPECT_EQ(ProtectedSettingsStore::GetString(key, "default"), "default");
        // The mended store dies with this round, so the layer must not keep pointing to it.
        ProtectedSettingsStore::Attach(nullptr);
    }
}
