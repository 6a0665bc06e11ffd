/*
 * Checks the jigsaw's rules without a scene: which pieces a slot takes, how the cells of a grid
 * are named, and whether the piece outlines cover the picture. The last test feeds each cell's row
 * and column from Grid into Piece and samples the outlines that come back.
 */
#include "minigames/jigsaw/jigsaw_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

using namespace JigsawRules;

TEST(JigsawSlots, ASlotTakesEveryPieceWhoseNameBeginsItsName) {
    struct Case {
        const char* slot;
        PuzzlePosition piece;
        bool takes;
    };
    // The match runs one way and from the start: slot "TML" takes TM, but slot "TM" refuses TML,
    // and "MTL" refuses TL although it ends with it.
    for (auto c : {Case{"TM", PuzzlePosition::TM, true}, Case{"TML", PuzzlePosition::TM, true}, Case{"TMR", PuzzlePosition::TM, true},
                   Case{"TM", PuzzlePosition::TML, false}, Case{"T", PuzzlePosition::TM, false}, Case{"MTL", PuzzlePosition::TL, false},
                   Case{"BR", PuzzlePosition::BR, true}, Case{"", PuzzlePosition::TL, false}})
        EXPECT_EQ(SlotTakes(c.slot, c.piece), c.takes) << c.slot << " / " << PositionName(c.piece);
}

TEST(JigsawGrid, PlaceNamesByRowsAndColumns) {
    auto names = [](int rows, int columns) {
        std::string out;
        for (const Cell& c : Grid(rows, columns)) out += std::string(out.empty() ? "" : " ") + PositionName(c.pos);
        return out;
    };
    EXPECT_EQ(names(2, 2), "TL TR BL BR");
    EXPECT_EQ(names(2, 3), "TL TM TR BL BM BR");
    EXPECT_EQ(names(3, 3), "TL TM TR ML MM MR BL BM BR");
    EXPECT_EQ(names(3, 4), "TL TML TMR TR ML MML MMR MR BL BML BMR BR");
    EXPECT_EQ(Grid(5, 4).size(), 20u);
    // The second row has no middle column, and one row or six columns have no names at all.
    for (auto [rows, columns] : {std::pair{5, 5}, std::pair{1, 3}, std::pair{3, 6}}) {
        ScopedLogCapture log;
        EXPECT_TRUE(Grid(rows, columns).empty()) << rows << "x" << columns;
        EXPECT_TRUE(log->Contains("Jigsaw: a grid of", LogLevel::Error));
    }
}

namespace {
// Even-odd test: each edge crossed by a ray from p towards larger x flips the answer, so an odd
// number means inside. j trails i and starts at the last point, which closes the outline. Level
// edges fail the first condition, so the division never meets a zero height.
bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}
}  // namespace

TEST(JigsawPieces, ThePiecesTileThePictureWithTabsInHoles) {
    // Every point of the picture lies in exactly one piece, and no piece reaches outside it:
    // each tab fills its neighbour's hole.
    for (auto [rows, columns] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{3, 3}}) {
        std::vector<PieceShape> pieces;
        for (const Cell& c : Grid(rows, columns)) pieces.push_back(Piece(720, 540, rows, columns, c.row, c.column));
        // Samples all end in .5, while an even split falls on whole numbers, such as 240 and 480
        // for three columns, so none lies on such a line.
        for (float y = 1.5f; y < 540; y += 7)
            for (float x = 1.5f; x < 720; x += 7) {
                int count = 0;
                for (const auto& p : pieces) count += Inside(p.outline, {x, y});
                // A count of 0 is a gap between pieces and 2 is an overlap.
                ASSERT_EQ(count, 1) << rows << "x" << columns << " at " << x << "," << y;
            }
        for (const auto& p : pieces)
            for (Vector2 v : p.outline) {
                EXPECT_TRUE(v.x >= -0.01f && v.x <= 720.01f && v.y >= -0.01f && v.y <= 540.01f) << v.x << "," << v.y;
                // Each piece's own box must hold its whole outline, tabs included; the 0.01 allows
                // for float rounding.
                EXPECT_TRUE(v.x >= p.x - 0.01f && v.x <= p.x + p.width + 0.01f && v.y >= p.y - 0.01f && v.y <= p.y + p.height + 0.01f);
            }
    }
}
