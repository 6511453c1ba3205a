/*
 * Checks that moved grid points survive the grid's stored blob form, that empty or damaged blobs
 * read as the grid at rest, and that Set clamps coordinates into the unit frame and ignores
 * indices outside the grid.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Host/Model/DistortionGrid.h"

namespace {

// Wraps raw text as blob bytes, so hand-made damaged forms can be fed to FromBlob.
ParamBlob Blob(const std::string& text) {
  return ParamBlob{{text.begin(), text.end()}};
}

TEST(DistortionGrid, AMovedPointSurvivesTheStoredForm) {
  DistortionGrid grid;
  grid.Set(2, 2, {0.6, 0.45});
  grid.Set(0, 4, {0.0, 1.0});
  const DistortionGrid read = DistortionGrid::FromBlob(grid.ToBlob());
  EXPECT_EQ(read, grid);
  EXPECT_FALSE(read.IsAtRest());
  // A point that was never set reads back at its rest position.
  EXPECT_EQ(read.At(1, 3), DistortionGrid::RestPosition(1, 3));
}

TEST(DistortionGrid, EmptyOrDamagedDataReadsAsTheGridAtRest) {
  EXPECT_TRUE(DistortionGrid::FromBlob({}).IsAtRest());
  DistortionGrid moved;
  moved.Set(1, 1, {0.5, 0.5});
  const ParamBlob good = moved.ToBlob();
  const std::string text(good.bytes.begin(), good.bytes.end());
  for (const std::string& bad :
       {std::string("grid 4;"), text.substr(0, text.size() - 1), text + "0.1,0.1;",
        "grid 5;" + text.substr(7).replace(0, 6, "1.5000"), text.substr(0, 7) + "x,0;",
        std::string("nonsense")}) {
    // Each damaged variant must give the whole grid at rest, never a partly read one.
    EXPECT_TRUE(DistortionGrid::FromBlob(Blob(bad)).IsAtRest()) << bad;
  }
}

TEST(DistortionGrid, PointsStayInTheFrame) {
  DistortionGrid grid;
  grid.Set(4, 4, {1.7, -0.2});
  EXPECT_EQ(grid.At(4, 4), (DistortionGrid::Point{1.0, 0.0}));
  // A NaN coordinate is stored as 0.0, while the finite one is kept.
  grid.Set(0, 0, {std::numeric_limits<double>::quiet_NaN(), 0.5});
  EXPECT_EQ(grid.At(0, 0), (DistortionGrid::Point{0.0, 0.5}));
  const DistortionGrid before = grid;
  // Indices 5 and -1 fall outside the grid, so these calls change nothing.
  grid.Set(5, 0, {0.5, 0.5});
  grid.Set(-1, 2, {0.5, 0.5});
  EXPECT_EQ(grid, before);
}

}  // namespace
