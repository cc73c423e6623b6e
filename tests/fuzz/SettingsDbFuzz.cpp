// Any bytes as the settings file (and, after a "\nVELDANE-WAL\n" line, as its write-ahead log): the
// store opens, on the file or moved aside or in memory only, answers its getters, and when it
// says a save worked, a fresh open reads the saved values back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/SettingsStore.h"

using namespace Veldane;
using Engine::SettingsStore;

namespace {

constexpr std::string_view kWalMarker = "\nVELDANE-WAL\n";

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

VELDANE_FUZZ_SETUP(SettingsDb) {
    Fuzz::SilenceLog();
}

VELDANE_FUZZ_TARGET(SettingsDb) {
    static const Fuzz::ScratchFolder folder;
    folder.Empty();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t marker = input.find(kWalMarker);
    const std::string db = folder.Path() + "/" + SettingsStore::kFileName;
    WriteFile(db, input.substr(0, marker));
    if (marker != std::string_view::npos) WriteFile(db + "-wal", input.substr(marker + kWalMarker.size()));

    bool saved = false;
    {
        std::unique_ptr<SettingsStore> store = SettingsStore::Open(folder.Path());
        Fuzz::Require(store != nullptr, "the store always opens");
        for (const char* key :
             {"num_coins", "num_coins_encryption_check", "num_coins_used_key", "buildVersion", ""}) {
            const int i = store->GetInt(key, 3);
            const float f = store->GetFloat(key, 0.5f);
            const std::string s = store->GetString(key, "d");
            // One key holds one typed value: at most one getter answers something other than its default.
            const int answered = (i != 3) + (f != 0.5f && f == f) + (s != "d");
            Fuzz::Require(answered <= 1, "a key answers through one type only");
            if (answered == 1) Fuzz::Require(store->HasKey(key), "a key with a value exists");
        }
        store->SetInt("fuzz_int", 41);
        store->SetString("fuzz_text", "saved");
        store->SetFloat("fuzz_float", 2.5f);
        store->DeleteKey("num_coins");
        saved = store->Save();
        Fuzz::Require(!saved || store->IsPersistent(), "only a store on disk saves");
    }
    if (saved) {
        std::unique_ptr<SettingsStore> again = SettingsStore::Open(folder.Path());
        Fuzz::Require(again->IsPersistent(), "a file the store saved opens again");
        Fuzz::Require(again->GetInt("fuzz_int") == 41 && again->GetString("fuzz_text") == "saved" &&
                          again->GetFloat("fuzz_float") == 2.5f,
                      "what a save stored reads back");
        Fuzz::Require(!again->HasKey("num_coins"), "what a save deleted stays deleted");
    }
    return 0;
}
