#pragma once
#include <span>
#include <string_view>

#include "engine/JsonEnum.h"

namespace Define {

// Direction codes of swaps and neighbours. `Up` is toward row 0, the top row.
struct Dir {
    static constexpr int None = 0;
    static constexpr int Up = 1;
    static constexpr int Down = 2;
    static constexpr int Left = 3;
    static constexpr int Right = 4;

    // Up <-> Down, Left <-> Right; anything else has no opposite and gives None.
    static constexpr int GetOppositeDirection(int dir) {
        switch (dir) {
            case Up:
                return Down;
            case Down:
                return Up;
            case Left:
                return Right;
            case Right:
                return Left;
            default:
                return None;
        }
    }
};

// Neighbour directions of the board's cell queries; numbered differently from `Dir`.
enum class eDir : int { None = 0, Up = 1, Left = 2, Down = 3, Right = 4 };
inline constexpr Veldane::Engine::EnumName<eDir> keDirNames[] = {
    {eDir::None, "None"}, {eDir::Up, "Up"},       {eDir::Left, "Left"},
    {eDir::Down, "Down"}, {eDir::Right, "Right"},
};
constexpr std::span<const Veldane::Engine::EnumName<eDir>> EnumNames(eDir) {
    return keDirNames;
}
constexpr std::string_view EnumTypeName(eDir) {
    return "eDir";
}

}  // namespace Define
