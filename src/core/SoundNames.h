#pragma once
#include <cstddef>
#include <string_view>

namespace Veldane::Core {

// Every sound effect and music the game plays, by the clip name the sound manager looks up.
// The build-time sound generator writes one "<name>.wav" for each entry, so this list is the
// one place a new sound is added.

namespace SoundName {
inline constexpr std::string_view TouchJewel = "TouchJewel";
inline constexpr std::string_view Error = "Error";  // plays on every swap, kept or swung back
inline constexpr std::string_view LimitAlert = "LimitAlert";
inline constexpr std::string_view JewelMatch = "JewelMatch";
inline constexpr std::string_view Octopus = "Octopus";
inline constexpr std::string_view CreateBomb = "CreateBomb";
inline constexpr std::string_view CreateColorBomb = "CreateColorBomb";
inline constexpr std::string_view LineVerticalHorizontal = "LineVerticalHorizontal";
inline constexpr std::string_view JewelCrash = "JewelCrash";
inline constexpr std::string_view ColorBombMatch = "ColorBombMatch";
inline constexpr std::string_view ColorBombLaser = "ColorBombLaser";
inline constexpr std::string_view ColorbombExplosion = "ColorbombExplosion";
inline constexpr std::string_view FishBombFly = "FishBombFly";
inline constexpr std::string_view Syrup = "Syrup";
inline constexpr std::string_view Dust = "Dust";
inline constexpr std::string_view Honey = "Honey";
inline constexpr std::string_view Ice = "Ice";
inline constexpr std::string_view Chain = "Chain";
inline constexpr std::string_view Barrel = "Barrel";
inline constexpr std::string_view CrystalOn = "CrystalOn";
inline constexpr std::string_view LampOn = "LampOn";
inline constexpr std::string_view SilverCoinBox = "SilverCoinBox";
inline constexpr std::string_view CommonMissionGet = "CommonMissionGet";
inline constexpr std::string_view CrystalOff = "CrystalOff";
inline constexpr std::string_view SeashellOnOff = "SeashellOnOff";
inline constexpr std::string_view MissionGain = "MissionGain";
inline constexpr std::string_view JewelFalling = "JewelFalling";
inline constexpr std::string_view ComplimentText = "ComplimentText";
inline constexpr std::string_view StarProgressBar = "StarProgressBar";
inline constexpr std::string_view StarBoxOpen = "StarBoxOpen";
inline constexpr std::string_view PopupMove = "PopupMove";
inline constexpr std::string_view Button = "Button";
inline constexpr std::string_view BoosterHook = "BoosterHook";        // the hook swings in and strikes
inline constexpr std::string_view BoosterRefused = "BoosterRefused";  // a booster's target refused
}  // namespace SoundName

namespace MusicName {
inline constexpr std::string_view TitleMusic = "TitleMusic";  // initial clip of the title scene
inline constexpr std::string_view LevelMusic = "LevelMusic";  // the level map
inline constexpr std::string_view GameMusic = "GameMusic";    // a level being played
inline constexpr std::string_view FailMusic = "FailMusic";    // out of moves
inline constexpr std::string_view ClearMusic = "ClearMusic";  // level won
}  // namespace MusicName

inline constexpr std::string_view kSoundNames[] = {
    SoundName::TouchJewel,
    SoundName::Error,
    SoundName::LimitAlert,
    SoundName::JewelMatch,
    SoundName::Octopus,
    SoundName::CreateBomb,
    SoundName::CreateColorBomb,
    SoundName::LineVerticalHorizontal,
    SoundName::JewelCrash,
    SoundName::ColorBombMatch,
    SoundName::ColorBombLaser,
    SoundName::ColorbombExplosion,
    SoundName::FishBombFly,
    SoundName::Syrup,
    SoundName::Dust,
    SoundName::Honey,
    SoundName::Ice,
    SoundName::Chain,
    SoundName::Barrel,
    SoundName::CrystalOn,
    SoundName::LampOn,
    SoundName::SilverCoinBox,
    SoundName::CommonMissionGet,
    SoundName::CrystalOff,
    SoundName::SeashellOnOff,
    SoundName::MissionGain,
    SoundName::JewelFalling,
    SoundName::ComplimentText,
    SoundName::StarProgressBar,
    SoundName::StarBoxOpen,
    SoundName::PopupMove,
    SoundName::Button,
    SoundName::BoosterHook,
    SoundName::BoosterRefused,
};

inline constexpr std::string_view kMusicNames[] = {
    MusicName::TitleMusic, MusicName::LevelMusic, MusicName::GameMusic,
    MusicName::FailMusic,  MusicName::ClearMusic,
};

inline constexpr std::size_t kSoundCount = sizeof(kSoundNames) / sizeof(kSoundNames[0]);
inline constexpr std::size_t kMusicCount = sizeof(kMusicNames) / sizeof(kMusicNames[0]);

constexpr bool IsSoundName(std::string_view name) {
    for (std::string_view n : kSoundNames)
        if (n == name) return true;
    return false;
}

constexpr bool IsMusicName(std::string_view name) {
    for (std::string_view n : kMusicNames)
        if (n == name) return true;
    return false;
}

namespace Detail {
// Two clips under one name would make the second unreachable; one list for effects and music
// keeps them apart in the same folder.
constexpr bool AllNamesDistinct() {
    for (std::size_t i = 0; i < kSoundCount + kMusicCount; ++i) {
        std::string_view a = i < kSoundCount ? kSoundNames[i] : kMusicNames[i - kSoundCount];
        for (std::size_t j = i + 1; j < kSoundCount + kMusicCount; ++j) {
            std::string_view b = j < kSoundCount ? kSoundNames[j] : kMusicNames[j - kSoundCount];
            if (a == b) return false;
        }
    }
    return true;
}
}  // namespace Detail
static_assert(Detail::AllNamesDistinct(), "sound and music names must be unique");

}  // namespace Veldane::Core
