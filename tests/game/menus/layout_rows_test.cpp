// Every row of the three layout tables at four phone sizes, against a second transcription
// of the formulas (scripts/make_layout_rows writes tests/game/menus/data/layout_rows.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "game/menus/layout_tables.h"

namespace {

using namespace game::menus;

constexpr const char* kRowsFile = ZEPHOLT_CONTENT_DIR "/../tests/game/menus/data/layout_rows.txt";

// The C++ row for a kind named in the file, or nothing when the table has no such kind.
template <class E>
std::optional<zep::Rect> rowOf(const std::string& kind, int W, int H) {
  const auto names = zep::EnumNames<E>::names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == kind) return layoutRect(static_cast<E>(i), W, H);
  return std::nullopt;
}

std::optional<zep::Rect> rowOf(const std::string& table, const std::string& kind, int W, int H) {
  if (table == "levelmy") return rowOf<levelmy>(kind, W, H);
  if (table == "level") return rowOf<level>(kind, W, H);
  if (table == "Boton") return rowOf<Boton>(kind, W, H);
  return std::nullopt;
}

TEST(LayoutTables, EveryRowAtEverySizeMatchesTheSecondTranscription) {
  std::ifstream in(kRowsFile);
  ASSERT_TRUE(in) << "cannot read " << kRowsFile;
  const std::map<std::string, size_t> kinds = {{"levelmy", zep::EnumNames<levelmy>::names().size()},
                                               {"level", zep::EnumNames<level>::names().size()},
                                               {"Boton", zep::EnumNames<Boton>::names().size()}};
  std::map<std::string, size_t> rowsPerTableAndSize;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string table, kind;
    int W = 0, H = 0;
    zep::Rect want;
    fields >> table >> kind >> W >> H >> want.width >> want.height >> want.x >> want.y;
    ASSERT_TRUE(fields) << "unreadable row: " << line;
    const std::string where =
        table + " " + kind + " at " + std::to_string(W) + "x" + std::to_string(H);
    const auto got = rowOf(table, kind, W, H);
    ASSERT_TRUE(got) << "no such kind: " << where;
    ++rowsPerTableAndSize[table + " " + std::to_string(W) + "x" + std::to_string(H)];
    constexpr float kPixels = 0.01f;
    EXPECT_NEAR(got->width, want.width, kPixels) << where << ": width";
    EXPECT_NEAR(got->height, want.height, kPixels) << where << ": height";
    EXPECT_NEAR(got->x, want.x, kPixels) << where << ": x";
    EXPECT_NEAR(got->y, want.y, kPixels) << where << ": y";
  }
  // Every kind of every table, at each of the four sizes.
  ASSERT_EQ(rowsPerTableAndSize.size(), kinds.size() * 4);
  for (const auto& [tableAndSize, count] : rowsPerTableAndSize)
    EXPECT_EQ(count, kinds.at(tableAndSize.substr(0, tableAndSize.find(' ')))) << tableAndSize;
}

}  // namespace
