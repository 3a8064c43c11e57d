// The scanning notice: drawn over the strip's place, renewed in place, and taken away without a trace.
#include "screens/scanning.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/state.h"
#include "testsupport.h"

namespace {

// A picture no notice could match: every pixel's colour follows from its place.
void FillWithPattern(SDL_Surface* target) {
  for (int y = 0; y < target->h; ++y) {
    for (int x = 0; x < target->w; ++x) {
      SDL_Rect dot = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
      SDL_FillRect(target, &dot, SDL_MapRGB(target->format, x % 256, y % 256, (x * y) % 251));
    }
  }
}

std::vector<RGB> Pixels(SDL_Surface* target) {
  std::vector<RGB> pixels;
  for (int y = 0; y < target->h; ++y) {
    for (int x = 0; x < target->w; ++x) pixels.push_back(PixelAt(target, x, y));
  }
  return pixels;
}

int Differences(const std::vector<RGB>& a, const std::vector<RGB>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
  return n;
}

TEST(ScanningNotice, ShowsTheCountRenewsItAndLeavesNoTrace) {
  SDL_Surface* target = OpenTestWindow();
  ASSERT_NE(target, nullptr);
  FillWithPattern(target);
  const std::vector<RGB> before = Pixels(target);

  ScanningNotice notice;
  StartLogCapture();
  ShowScanningNotice(notice, target, 7);
  const std::vector<RGB> seven = Pixels(target);
  ShowScanningNotice(notice, target, 1234);
  const std::vector<RGB> more = Pixels(target);
  RemoveScanningNotice(notice, target);
  const std::vector<RGB> after = Pixels(target);
  RemoveScanningNotice(notice, target);  // nothing shown: nothing changes
  EXPECT_EQ(StopLogCapture(), "") << "the notice writes nothing to the log";

  EXPECT_GT(Differences(before, seven), 500) << "the notice shows";
  EXPECT_GT(Differences(seven, more), 50) << "a new count replaces the old one";
  // The strip's place only: the information area below it (from y 175) and the edges stay as they were.
  for (int y = 0; y < target->h; ++y) {
    for (int x = 0; x < target->w; ++x) {
      if (y >= 45 && y < 130 && x >= 150 && x < 650) continue;
      ASSERT_EQ(more[y * target->w + x], before[y * target->w + x]) << "outside the notice at " << x << "," << y;
    }
  }
  EXPECT_EQ(Differences(before, after), 0) << "what the notice covered is back, pixel for pixel";
  EXPECT_EQ(notice.under, nullptr);
}

}  // namespace
