#pragma once
// The jigsaw's numbers and its grid: the names of the places a piece can have, which slot takes
// which piece, the grid of places for a number of rows and columns, and the outline of each
// piece (a tab or a hole on every inner edge) in the picture's own pixels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace JigsawRules {
// Places of a grid of up to five rows: T, MT, M, MB and B rows; L, ML, M, MR and R columns
// (the second and fourth rows have no middle column).
enum class PuzzlePosition {
    TL = 0,
    TML = 1,
    TM = 2,
    TMR = 3,
    TR = 4,
    MTL = 5,
    MTML = 6,
    MTMR = 7,
    MTR = 8,
    ML = 9,
    MML = 10,
    MM = 11,
    MMR = 12,
    MBL = 13,
    MBML = 14,
    MBMR = 15,
    MBR = 16,
    MR = 17,
    BL = 18,
    BML = 19,
    BM = 20,
    BMR = 21,
    BR = 22,
};
const char* PositionName(PuzzlePosition pos);

// A slot takes a piece when the slot's name begins with the piece's place name, so "TML" and
// "TMR" also take the "TM" piece.
bool SlotTakes(std::string_view slotName, PuzzlePosition pos);

constexpr float kPreviewSeconds = 4.0f;
constexpr float kHoverSeconds = 0.9f;  // over its slot this long, held or let go, a piece lands
constexpr float kLandSeconds = 0.4f;   // from the placed sound to the piece drawn in place
constexpr float kWinCaption = 3.1f;

struct Cell {
    PuzzlePosition pos;
    int row, column;
};
// Every place of a grid, row by row from the top left; empty (and logged) for a grid the names
// cannot spell: more than five rows or columns, or four rows or columns beside a fifth.
std::vector<Cell> Grid(int rows, int columns);

struct PieceShape {
    float x, y, width, height;     // the piece's picture area, margin for its tabs included
    std::vector<Vector2> outline;  // closed, clockwise on screen
};
// The outline of the piece at (row, column) of a picture cut into rows x columns cells. Inner
// edges alternate tabs and holes so neighbours fit; the picture's own edges stay straight.
PieceShape Piece(float pictureWidth, float pictureHeight, int rows, int columns, int row, int column);
// How far a tab reaches out of its cell, and so the margin round every piece's cell.
float TabReach(float cellWidth, float cellHeight);

// The tilt of a piece laid out with the rotation (0, 0, z, 1): z is the z of a random rotation.
float TiltDegrees(float z);
// The z component of a uniformly random rotation.
float RandomRotationZ();
}  // namespace JigsawRules
