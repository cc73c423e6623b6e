// Any bytes as the configuration file and as each tuning asset: the reader answers a record or
// errors, never crashes, and keeps the built-in booster entries that a file can only add to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "FuzzSupport.h"
#include "engine/JsonReader.h"
#include "game/common/level/GameConfiguration.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/ScoreConstants.h"
#include "game/common/level/SensitivityConstants.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

namespace {

// Walks a record's fields: every float that the reader kept must be a finite number, since
// timings, speeds and scaling factors are divided and multiplied by them.
struct FiniteFloats {
    template <typename T>
    void operator()(std::string_view, T& field) {
        Visit(field);
    }
    template <typename T>
    void Visit(T& field) {
        if constexpr (std::is_floating_point_v<T>) {
            Fuzz::Require(std::isfinite(field), "a float read from a file is finite");
        } else if constexpr (requires { field.Fields(*this); }) {
            field.Fields(*this);
        } else if constexpr (requires { field.front().Fields(*this); }) {
            for (auto& element : field) element.Fields(*this);
        }
    }
};

template <typename T>
Engine::JsonResult<T> ReadAs(std::string_view text, const char* source) {
    Engine::JsonResult<T> read = Engine::ReadJsonText<T>(text, source);
    Fuzz::Require(read.IsOk() != !read.errors.empty(), "a record is answered exactly when there is no error");
    if (read.IsOk()) {
        FiniteFloats check;
        check.Visit(*read.value);
    }
    return read;
}

}  // namespace

VELDANE_FUZZ_SETUP(ConfigurationReader) {
    Fuzz::SilenceLog();
}

VELDANE_FUZZ_TARGET(ConfigurationReader) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = ReadAs<GameConfiguration>(text, "game_configuration");
    if (config.IsOk()) {
        for (BoosterType kind : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::ColorBomb}) {
            Fuzz::Require(config.value->ingameBoosterAmount.count(kind) == 1,
                          "file entries never remove a booster amount");
            Fuzz::Require(config.value->ingameBoosterCost.count(kind) == 1,
                          "file entries never remove a booster cost");
        }
        for (const auto& entry : config.value->scoreOverrides)
            Fuzz::Require(entry != nullptr, "every score entry has a record");
    }
    ReadAs<GamePlayConstants>(text, "Data/GamePlayConstants");
    ReadAs<ScoreConstants>(text, "Data/ScoreConstants");
    ReadAs<SensitivityConstants>(text, "Data/SensitivityConstants");
    return 0;
}
