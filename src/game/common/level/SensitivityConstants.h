#pragma once

namespace Veldane::Game::Common {

// Timings and speeds of the board ("Data/SensitivityConstants"); seconds unless stated.
// The values here are the record's own starting values; the asset replaces them.
struct SensitivityConstants {
    float tileMoveTime = 0.25f;  // a swap curve
    float tileRevertTime = 0.2f;
    float tileDropGap = 0.1f;
    float sideDropSpeed = 8.0f;
    float sideDropTweenTime = 0.1f;
    float gravity = 9.8f;  // fall acceleration, world units per second squared; also sets fade speed
    float tileCreateGapTick = 0.75f;  // factor in the start delay of new tiles entering a column
    float normalExplodeDelay = 0.0f;  // before gravity starts after explosions
    float specialExplodeDelay1 = 0.5f;
    float afterDropDelay = 1.0f;        // after the board has settled
    float tileMoveSplineHeight = 0.0f;  // sideways bow of a swap curve, world units
    float lineExplosionDelay = 0.5f;
    float twoLineComboDelay = 0.75f;
    float crashWithLineComboDelay = 0.75f;
    float crashWithLineSecondComboDelay = 1.25f;
    float twoCrashComboDelay = 0.75f;
    float colorBombStartDelay = 1.0f;
    float colorBombLaserTweenTime = 0.16f;
    float colorBombSpecialJewelCreateDelay = 0.06f;
    float colorBombSpecialJewelDestroyDelay = 0.16f;
    float colorBombBeforeDestroyDelay = 0.6f;
    float randomJewelChangeDelay = 0.8f;
    float fishMoveStandardDistance = 5.0f;

    template <typename V>
    void Fields(V& v) {
        v("tileMoveTime", tileMoveTime);
        v("tileRevertTime", tileRevertTime);
        v("tileDropGap", tileDropGap);
        v("sideDropSpeed", sideDropSpeed);
        v("sideDropTweenTime", sideDropTweenTime);
        v("gravity", gravity);
        v("tileCreateGapTick", tileCreateGapTick);
        v("normalExplodeDelay", normalExplodeDelay);
        v("specialExplodeDelay1", specialExplodeDelay1);
        v("afterDropDelay", afterDropDelay);
        v("tileMoveSplineHeight", tileMoveSplineHeight);
        v("lineExplosionDelay", lineExplosionDelay);
        v("twoLineComboDelay", twoLineComboDelay);
        v("crashWithLineComboDelay", crashWithLineComboDelay);
        v("crashWithLineSecondComboDelay", crashWithLineSecondComboDelay);
        v("twoCrashComboDelay", twoCrashComboDelay);
        v("colorBombStartDelay", colorBombStartDelay);
        v("colorBombLaserTweenTime", colorBombLaserTweenTime);
        v("colorBombSpecialJewelCreateDelay", colorBombSpecialJewelCreateDelay);
        v("colorBombSpecialJewelDestroyDelay", colorBombSpecialJewelDestroyDelay);
        v("colorBombBeforeDestroyDelay", colorBombBeforeDestroyDelay);
        v("randomJewelChangeDelay", randomJewelChangeDelay);
        v("fishMoveStandardDistance", fishMoveStandardDistance);
    }
};

inline constexpr const char* SENSITIVITY_CONSTANTS_PATH = "Data/SensitivityConstants";

}  // namespace Veldane::Game::Common
