// The border around the board and around its holes, built once per level from six pieces:
// E backs a board cell, A fills an enclosed hole cell, C closes a corner, I is a straight edge,
// L and U are curved pieces for hole cells bordered on two or three sides.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"

namespace Veldane::Game::Common {

using Define::eDir;

// Builds the level's border in two passes over the cells, then marks the exits for collectables.
// The first pass backs each board cell, adds straight edges and puts curved pieces into holes,
// noting them in edgeDataArr; the second reads those notes and adds the corners, so it cannot
// start earlier. QuaternionDir supplies the angle for each direction and must be filled
// beforehand. The build also needs the level, its cell positions and the three parent objects made
// by ResetLevelData.
void GameBoard::QuaternionDir::InitQuaternionDir(eDir dir, float degrees) {
    switch (dir) {
        case eDir::Up: qUp = degrees; break;
        case eDir::Left: qLeft = degrees; break;
        case eDir::Down: qDown = degrees; break;
        case eDir::Right: qRight = degrees; break;
        default: break;
    }
}

// A direction outside the four gives 0, so the piece keeps its Up pose.
float GameBoard::QuaternionDir::GetQuaternionDir(eDir dir) const {
    switch (dir) {
        case eDir::Up: return qUp;
        case eDir::Left: return qLeft;
        case eDir::Down: return qDown;
        case eDir::Right: return qRight;
        default: return 0.0f;
    }
}

// Places a piece by world position and rotation, unlike corners and straight edges, which sit at
// the local origin of a cell's anchor. Returns null when the template yields nothing.
Engine::GameObject* GameBoard::PlaceEdgePiece(int pieceIndex, Engine::GameObject* parent, Engine::Vec2 position,
                                              eDir dir) {
    Engine::GameObject* piece = world().Instantiate(edgeTemplates[static_cast<size_t>(pieceIndex)], parent);
    if (!piece) return nullptr;
    piece->transform().SetPosition(position);
    piece->transform().SetRotation(edgeQuaternionDir.GetQuaternionDir(dir));
    return piece;
}

// A null anchor is ignored on purpose: the corner pass asks for neighbours that may be holes or
// lie outside the board, and relies on this instead of testing first.
void GameBoard::CreateEdge_C(Engine::GameObject* anchor, eDir dir) {
    if (!anchor) return;
    Engine::GameObject* piece = world().Instantiate(edgeTemplates[EDGE_C], anchor);
    if (!piece) return;
    piece->transform().localPosition = {};
    piece->transform().localRotation = edgeQuaternionDir.GetQuaternionDir(dir);
}

// Fills edgeDataArr, edgeAnchors and holePieces afresh, so nothing of the last level's border is
// read. Anchors exist for board cells and curved pieces for holes, so a cell has one or the other.
void GameBoard::BuildBackGroundEdge() {
    using E = BGEdgeData;
    const int w = level.width;
    const int h = level.height;
    const int n = CellCount();
    edgeDataArr.assign(static_cast<size_t>(h), std::vector<BGEdgeData>(static_cast<size_t>(w)));
    edgeAnchors.assign(static_cast<size_t>(n), nullptr);
    holePieces.assign(static_cast<size_t>(n), nullptr);
    Engine::GameObject* straightParent = borderSet;
    Engine::GameObject* curveParent = curveSet;
    // Row first, then column, and without a range check; callers make sure the cell is on the
    // board.
    auto data = [this](int x, int y) -> BGEdgeData& {
        return edgeDataArr[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    // One piece per hole cell; a later request only updates the cell's edge data.
    auto placeInHole = [&](int hx, int hy, int piece, eDir dir, int bits) {
        const size_t hole = static_cast<size_t>(hx + hy * w);
        // An enclosed hole gets no edge data, so the corner pass adds no joins for it. For the
        // other pieces the data follows the latest request, while the object stays the first one
        // placed.
        if (piece != EDGE_A) data(hx, hy).Initialize(piece, bits);
        if (holePieces[hole]) return;
        Engine::GameObject* parent = piece == EDGE_A ? straightParent : curveParent;
        holePieces[hole] = PlaceEdgePiece(piece, parent, GetTilePosition(hx, hy), dir);
    };
    auto straight = [&](int x, int y, eDir dir, int bit) {
        Engine::GameObject* anchor = edgeAnchors[static_cast<size_t>(x + y * w)];
        if (anchor) {
            if (Engine::GameObject* piece = world().Instantiate(edgeTemplates[EDGE_I], anchor)) {
                piece->transform().localPosition = {};
                piece->transform().localRotation = edgeQuaternionDir.GetQuaternionDir(dir);
            }
        }
        // The side is noted even if no piece could be made, so the corner pass still sees the
        // edge.
        data(x, y).AddEdge_I(bit);
    };

    for (int index = 0; index < n; ++index) {
        if (IsHole(index)) continue;
        const int x = index % w;
        const int y = index / w;
        // Made before the sides are examined, because straight edges hang on this anchor.
        edgeAnchors[static_cast<size_t>(index)] = PlaceEdgePiece(EDGE_E, straightParent, GetTilePosition(index), eDir::Up);

        // Looks at the cell above when it is no board cell. a and b tell whether its left and
        // right neighbours are board cells, c whether the one above it is; this cell closes it
        // from below. Three hits mean it is enclosed, two make a U and a or b alone an L. With c
        // alone, or nothing, a straight edge is enough.
        if (!IsNeighborTile(x, y, eDir::Up)) {
            const bool a = IsNeighborTile(x - 1, y, eDir::Up);
            const bool b = IsNeighborTile(x + 1, y, eDir::Up);
            const bool c = IsNeighborTile(x, y - 1, eDir::Up);
            if (a && b && c) placeInHole(x, y - 1, EDGE_A, eDir::Up, 0);
            else if (b && c) placeInHole(x, y - 1, EDGE_U, eDir::Right, E::Left);
            else if (a && b) placeInHole(x, y - 1, EDGE_U, eDir::Down, E::Up);
            else if (a && c) placeInHole(x, y - 1, EDGE_U, eDir::Left, E::Right);
            else if (a) placeInHole(x, y - 1, EDGE_L, eDir::Left, E::Right);
            else if (b) placeInHole(x, y - 1, EDGE_L, eDir::Down, E::Up);
            else straight(x, y, eDir::Up, E::Up);
        }
        // The same tests mirrored for the cell below, which this cell closes from above. The U
        // pieces for b and c or a and c match the ones above, since their open side is still left
        // or right.
        if (!IsNeighborTile(x, y, eDir::Down)) {
            const bool a = IsNeighborTile(x - 1, y, eDir::Down);
            const bool b = IsNeighborTile(x + 1, y, eDir::Down);
            const bool c = IsNeighborTile(x, y + 1, eDir::Down);
            if (a && b && c) placeInHole(x, y + 1, EDGE_A, eDir::Up, 0);
            else if (b && c) placeInHole(x, y + 1, EDGE_U, eDir::Right, E::Left);
            else if (a && b) placeInHole(x, y + 1, EDGE_U, eDir::Up, E::Down);
            else if (a && c) placeInHole(x, y + 1, EDGE_U, eDir::Left, E::Right);
            else if (b) placeInHole(x, y + 1, EDGE_L, eDir::Right, E::Left);
            else if (a) placeInHole(x, y + 1, EDGE_L, eDir::Up, E::Down);
            else straight(x, y, eDir::Down, E::Down);
        }
        // The sides place no curves themselves. If a diagonal neighbour is a board cell, its own
        // up or down test fills the hole between: for cell (3, 2) with a hole at (2, 2) and a cell
        // at (2, 1), the down test of (2, 1) finds (3, 2) as its b and puts the curve there.
        if (!IsNeighborTile(x, y, eDir::Left) && !IsNeighborTile(x, y - 1, eDir::Left) &&
            !IsNeighborTile(x, y + 1, eDir::Left))
            straight(x, y, eDir::Left, E::Left);
        if (!IsNeighborTile(x, y, eDir::Right) && !IsNeighborTile(x, y - 1, eDir::Right) &&
            !IsNeighborTile(x, y + 1, eDir::Right))
            straight(x, y, eDir::Right, E::Right);
    }

    // Corners, once every straight edge and curved piece exists.
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    auto anchorAt = [&](int x, int y) -> Engine::GameObject* {
        return inside(x, y) ? edgeAnchors[static_cast<size_t>(x + y * w)] : nullptr;
    };
    auto straightAt = [&](int x, int y, int bit) { return inside(x, y) && data(x, y).IsEdge_I(bit); };
    // Matches either of two piece types; passing the same number twice asks for a single one.
    auto typeAt = [&](int x, int y, int t1, int t2) {
        if (!inside(x, y)) return false;
        const int t = data(x, y).edgeType;
        return t == t1 || t == t2;
    };
    for (int index = 0; index < n; ++index) {
        const int x = index % w;
        const int y = index / w;
        const BGEdgeData& d = data(x, y);
        // Outer corners of a board cell, where straight edges lie on two adjoining sides. The Up
        // pose closes the top right, so Left, at 90 degrees, closes the top left, Down the bottom
        // left and Right the bottom right.
        if (Engine::GameObject* own = edgeAnchors[static_cast<size_t>(index)]) {
            if (d.IsEdge_I(E::Up | E::Left)) CreateEdge_C(own, eDir::Left);
            if (d.IsEdge_I(E::Down | E::Right)) CreateEdge_C(own, eDir::Right);
            if (d.IsEdge_I(E::Down | E::Left)) CreateEdge_C(own, eDir::Down);
            if (d.IsEdge_I(E::Up | E::Right)) CreateEdge_C(own, eDir::Up);
        }
        // Joins where a curved piece meets a straight edge or another curve.
        const int L = x - 1, R = x + 1, U = y - 1, D = y + 1;
        switch (d.edgeType) {
            case 41:
                // The corner hangs on the board cell beside the curve, not on the hole. For a
                // curve at (2, 2) this looks for a straight top edge on (3, 2) or a matching curve
                // at (3, 1), then closes the top left of (3, 2). The cases below turn the same
                // idea to other sides, and their two tests are independent, so a curve can get two
                // corners.
                if (straightAt(R, y, E::Up) || typeAt(R, U, 54, 41)) CreateEdge_C(anchorAt(R, y), eDir::Left);
                if (straightAt(x, D, E::Left) || typeAt(L, D, 51, 51)) CreateEdge_C(anchorAt(x, D), eDir::Left);
                break;
            case 42:
                if (straightAt(x, U, E::Right) || typeAt(R, U, 52, 42)) CreateEdge_C(anchorAt(x, U), eDir::Right);
                if (straightAt(L, y, E::Down) || typeAt(L, D, 58, 58)) CreateEdge_C(anchorAt(L, y), eDir::Right);
                break;
            case 44:
                if (straightAt(x, U, E::Left) || typeAt(L, U, 52, 44)) CreateEdge_C(anchorAt(x, U), eDir::Down);
                if (straightAt(R, y, E::Down) || typeAt(R, D, 54, 54)) CreateEdge_C(anchorAt(R, y), eDir::Down);
                break;
            case 48:
                if (straightAt(L, y, E::Up) || typeAt(L, U, 58, 48)) CreateEdge_C(anchorAt(L, y), eDir::Up);
                if (straightAt(x, D, E::Right) || typeAt(R, D, 51, 51)) CreateEdge_C(anchorAt(x, D), eDir::Up);
                break;
            case 51:
                if (straightAt(R, y, E::Up) || typeAt(R, U, 54, 54)) CreateEdge_C(anchorAt(R, y), eDir::Left);
                if (straightAt(L, y, E::Up) || typeAt(L, U, 58, 58)) CreateEdge_C(anchorAt(L, y), eDir::Up);
                break;
            case 52:
                if (straightAt(R, y, E::Down) || typeAt(R, D, 54, 54)) CreateEdge_C(anchorAt(R, y), eDir::Down);
                if (straightAt(L, y, E::Down) || typeAt(L, D, 58, 58)) CreateEdge_C(anchorAt(L, y), eDir::Right);
                break;
            case 54:
                // These two types test for straight edges alone. The joins between curves that
                // involve them are made from the other curve's case.
                if (straightAt(x, U, E::Left)) CreateEdge_C(anchorAt(x, U), eDir::Down);
                if (straightAt(x, D, E::Left)) CreateEdge_C(anchorAt(x, D), eDir::Left);
                break;
            case 58:
                if (straightAt(x, U, E::Right)) CreateEdge_C(anchorAt(x, U), eDir::Right);
                if (straightAt(x, D, E::Right)) CreateEdge_C(anchorAt(x, D), eDir::Up);
                break;
            default:
                break;
        }
    }

    // Collectables leave through the lowest board cell of each column.
    const bool bringsDown = std::any_of(level.goals.begin(), level.goals.end(), [](const std::unique_ptr<Goal>& g) {
        return dynamic_cast<const CollectCollectableGoal*>(g.get()) != nullptr;
    });
    // Without a goal for collectables the arrows would point at nothing, and a missing template
    // just leaves them out.
    if (!bringsDown || !world().HasTemplate(despawnArrowTemplate)) return;
    for (int x = 0; x < w; ++x) {
        // Searches from the bottom row up and stops at the first cell that is no hole. In a column
        // of nine with a hole at y = 8 the arrow stands at y = 7; a column of holes gets none.
        for (int y = h - 1; y >= 0; --y) {
            if (IsHole(x + y * w)) continue;
            // Parented to markSet, so the arrows are destroyed with it when the next level is
            // built.
            if (Engine::GameObject* arrow = world().Instantiate(despawnArrowTemplate, markSet))
                arrow->transform().SetPosition(GetTilePosition(x, y));
            break;
        }
    }
}

}  // namespace Veldane::Game::Common
