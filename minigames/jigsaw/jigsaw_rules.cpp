#include "minigames/jigsaw/jigsaw_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/log.h"
#include "engine/random.h"

namespace JigsawRules {
namespace {
constexpr std::array<const char*, 23> kNames = {"TL",  "TML", "TM",   "TMR",  "TR",  "MTL", "MTML", "MTMR", "MTR", "ML",  "MML", "MM",
                                                "MMR", "MBL", "MBML", "MBMR", "MBR", "MR",  "BL",   "BML",  "BM",  "BMR", "BR"};

// Row and column words for a count: two is the outer pair, three adds the middle, four the
// inner pair, five all of them.
std::vector<std::string> Words(int count, const char* first, const char* inner1, const char* middle, const char* inner2, const char* last) {
    switch (count) {
        case 2: return {first, last};
        case 3: return {first, middle, last};
        case 4: return {first, inner1, inner2, last};
        case 5: return {first, inner1, middle, inner2, last};
        default: return {};
    }
}

int IndexOf(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<int>(i);
    return -1;
}

// The angle turned from `from` to `to` counter-clockwise, in [0, 2 pi).
float Ccw(float from, float to) {
    float d = std::fmod(to - from, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

// Points from a (left out) to b (put in) along one edge, with a round tab in its middle that
// bulges by `sign` (+1 out along `out`, -1 in, 0 none).
void Edge(std::vector<Vector2>& points, Vector2 a, Vector2 b, Vector2 out, int sign, float reach) {
    if (sign != 0) {
        const float radius = reach / 1.6f, lift = 0.6f * radius, neck = 0.8f * radius;
        const Vector2 along = (b - a).Normalized(), mid = (a + b) * 0.5f, side = out * static_cast<float>(sign);
        const Vector2 centre = mid + side * lift, start = mid - along * neck, end = mid + along * neck;
        auto angle = [&](Vector2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
        const float from = angle(start), to = angle(end), far = angle(centre + side * radius);
        // Round the circle the long way, through its point farthest from the edge.
        float sweep = Ccw(from, to);
        if (Ccw(from, far) > sweep) sweep -= 2 * kPi;
        constexpr int kSteps = 16;
        points.push_back(start);
        for (int i = 1; i < kSteps; ++i) {
            float t = from + sweep * static_cast<float>(i) / kSteps;
            points.push_back(centre + Vector2{std::cos(t), std::sin(t)} * radius);
        }
        points.push_back(end);
    }
    points.push_back(b);
}

// Tabs alternate like a chess board, so every inner edge has a tab on one side and a hole on the other.
int Bulge(int row, int column) { return (row + column) % 2 == 0 ? 1 : -1; }
}  // namespace

const char* PositionName(PuzzlePosition pos) {
    size_t i = static_cast<size_t>(pos);
    return i < kNames.size() ? kNames[i] : "";
}

bool SlotTakes(std::string_view slotName, PuzzlePosition pos) {
    std::string_view name = PositionName(pos);
    return !name.empty() && slotName.substr(0, name.size()) == name;
}

std::vector<Cell> Grid(int rows, int columns) {
    // Rows two and four have no middle column, so a five-row grid spells only four columns there.
    auto rowWords = Words(rows, "T", "MT", "M", "MB", "B");
    auto columnWords = Words(columns, "L", "ML", "M", "MR", "R");
    std::vector<Cell> out;
    bool ok = !rowWords.empty() && !columnWords.empty();
    for (int r = 0; ok && r < rows; ++r)
        for (int c = 0; ok && c < columns; ++c) {
            int index = IndexOf(rowWords[static_cast<size_t>(r)] + columnWords[static_cast<size_t>(c)]);
            if (index < 0) ok = false;
            else out.push_back({static_cast<PuzzlePosition>(index), r, c});
        }
    if (!ok) {
        Log::Error("Jigsaw: a grid of {} rows and {} columns has no place names", rows, columns);
        out.clear();
    }
    return out;
}

float TabReach(float cellWidth, float cellHeight) { return 0.26f * std::min(cellWidth, cellHeight); }

PieceShape Piece(float pictureWidth, float pictureHeight, int rows, int columns, int row, int column) {
    const float w = pictureWidth / static_cast<float>(columns), h = pictureHeight / static_cast<float>(rows);
    const float reach = TabReach(w, h);
    const float x0 = w * static_cast<float>(column), y0 = h * static_cast<float>(row), x1 = x0 + w, y1 = y0 + h;
    PieceShape shape{x0 - reach, y0 - reach, w + 2 * reach, h + 2 * reach, {}};
    auto& p = shape.outline;
    p.push_back({x0, y0});
    // Each shared edge bulges out of one cell and into the other: the sign of the cell above or to
    // the left decides, seen from that cell.
    Edge(p, {x0, y0}, {x1, y0}, {0, -1}, row > 0 ? -Bulge(row - 1, column) : 0, reach);
    Edge(p, {x1, y0}, {x1, y1}, {1, 0}, column < columns - 1 ? Bulge(row, column) : 0, reach);
    Edge(p, {x1, y1}, {x0, y1}, {0, 1}, row < rows - 1 ? Bulge(row, column) : 0, reach);
    Edge(p, {x0, y1}, {x0, y0}, {-1, 0}, column > 0 ? -Bulge(row, column - 1) : 0, reach);
    p.pop_back();  // back at the start
    return shape;
}

float TiltDegrees(float z) { return 2 * std::atan(z) * kRadToDeg; }

float RandomRotationZ() {
    // A uniformly random unit quaternion: four normal draws, normalised.
    std::normal_distribution<float> normal;
    float q[4], length = 0;
    for (float& v : q) {
        v = normal(Random::Engine());
        length += v * v;
    }
    length = std::sqrt(length);
    return length > 0 ? q[2] / length : 0;
}
}  // namespace JigsawRules
