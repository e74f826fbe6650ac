#pragma once
// The guard game's fixed data: the map-item ids of the guard map, the board
// (which squares lie beside which hole) and the colour values of the award
// squares. The fixed ids name units of map "192", the map the configuration
// gives building "1".
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mira_guard {

// The one building the client plays the guard game for.
inline constexpr const char* kBuildId = "1";
inline constexpr int kSquareCount = 26;
inline constexpr int kHoleCount = 6;

// The NPC units, the start square and the tree of map "192".
inline constexpr const char* kStartNpcId = "8192101";
inline constexpr const char* kRuleNpcId = "8192102";
inline constexpr const char* kLogNpcId = "8192103";
inline constexpr const char* kStartSquareId = "8192200";
inline constexpr const char* kTreeId = "3192001";

// Hole n (`index` + 1): "8" + mapId + n in three digits.
std::string HoleItemId(const std::string& mapId, int index);
// Board square s: "8" + mapId + "2" + s in two digits.
std::string SquareItemId(const std::string& mapId, int square);
// NPC n: "8" + mapId + "1" + n in two digits.
std::string NpcItemId(const std::string& mapId, int n);
std::string TreeItemId(const std::string& mapId);
std::string DoorItemId(const std::string& mapId);

// What a unit of the guard map is, by its item id; holes are the keys of
// the record's hole table, which the caller looks up first.
enum class GuardUnitKind { Other, Tree, Door, Npc, Square };
GuardUnitKind UnitKindOf(const std::string& mapId, const std::string& itemId);
// The square of a square unit: the last two digits of its item id. Map data
// is outside input: another value than 0 to 25 gives none, with a warning.
std::optional<int> SquareIndexOf(const std::string& itemId);

// Square index to the item id of the hole it lies beside; "" for the squares
// of no hole.
inline constexpr std::array<const char*, kSquareCount> indexToHoleItemIdDic = {
    "",        "8192001", "8192001", "8192001", "8192002", "8192002", "8192002",
    "",        "",        "8192003", "8192003", "8192003", "",        "",
    "8192004", "8192004", "8192004", "8192005", "8192005", "8192005", "",
    "",        "8192006", "8192006", "8192006", ""};
// The hole item id of square s; "" for no hole or a square off the board.
std::string HoleItemIdOfSquare(int square);

// The squares whose awards the tree previews, in their order.
inline constexpr std::array<int, 12> kTreePreviewSquares = {2, 3, 5, 6, 10, 11, 15, 16, 18, 19, 23, 24};

// Colour key to the pray and growth value a plain square pays; also read by
// the rewards log.
std::optional<int> ColourValue(std::string_view key);

// The token's track: the map point of each square, index = square.
struct TrackPoint {
    float x;
    float y;
};
inline constexpr std::array<TrackPoint, kSquareCount> kTrackPoints = {{
    {1240, 1170}, {1370, 1100}, {1500, 1040}, {1625, 970}, {1745, 910}, {1870, 840}, {2000, 785},
    {2085, 740},  {2000, 700},  {1895, 635},  {1780, 580}, {1650, 510}, {1500, 440}, {1395, 380},
    {1260, 445},  {1120, 515},  {990, 580},   {860, 640},  {735, 710},  {620, 765},  {530, 820},
    {605, 855},   {730, 910},   {870, 980},   {1000, 1040}, {1120, 1100}}};
// Entry i: the length of the segment from square i - 1 (25 for 0) to square
// i over the whole loop's length.
std::array<float, kSquareCount> TrackFractions();

// The token's run: seconds of one whole lap at speed 1.
inline constexpr float fixNumber = 2.5f;
// Two laps and the distance: 27 to 77 steps.
inline constexpr int kRunLaps = 2;
inline constexpr int kMaxRunSteps = kRunLaps * kSquareCount + kSquareCount - 1;
// The speed by the steps still to go: the token slows down before it stops.
inline constexpr std::array<int, kMaxRunSteps + 1> speedArr = [] {
    std::array<int, kMaxRunSteps + 1> speeds{};
    constexpr std::array<int, 22> slowing = {20, 15, 10, 9, 8, 8, 7, 7, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3};
    for (size_t i = 0; i < speeds.size(); ++i) speeds[i] = i < slowing.size() ? slowing[i] : i <= 38 ? 2 : 1;
    return speeds;
}();
// The map orientation the token faces arriving on a square (North 0 ...
// NorthEast 7); South (4) for a value off the board.
constexpr int getOrientation(int square) {
    if (square == 0) return 7;
    if (square >= 1 && square <= 7) return 5;
    if (square >= 8 && square <= 13) return 3;
    if (square >= 14 && square <= 20) return 1;
    if (square >= 21 && square <= 25) return 7;
    return 4;
}
// The token's animation by its speed: every speed of the table walks.
inline constexpr std::array<int, 12> kAnimSpeeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20};
inline constexpr const char* kMoveAnim = "MOVE";
inline constexpr const char* kIdleAnim = "IDLE";
// The facing of the token when it is put on the board.
inline constexpr int kStartOrientation = 5;
// One step of a run: the square it arrives on, its speed, how long it takes
// and the facing.
struct RunStep {
    int square = 0;
    int speed = 0;
    float duration = 0;
    int orientation = 0;
};
// The steps from `nowIndex` to `target` (both squares on the board; another
// value gives none), with the track fractions `disFixList`.
std::vector<RunStep> RunPlan(int nowIndex, int target, const std::array<float, kSquareCount>& disFixList);

// Award resources of the guard game.
inline constexpr int kCommonResType = 5;
inline constexpr int kPrayValueId = 21;
inline constexpr int kGrowthValueId = 22;
inline constexpr int kDebrisType = 6;

}  // namespace mira_guard
