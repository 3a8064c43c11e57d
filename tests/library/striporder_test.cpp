#include "library/striporder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Albums "/m/<name>" in the given (path) order, each with its first-seen time.
std::vector<cachedalbum> Seen(const std::vector<std::pair<std::string, long long>>& albums) {
  std::vector<cachedalbum> out;
  for (const auto& a : albums) out.push_back({"/m/" + a.first, a.second});
  return out;
}

std::string Names(const std::vector<std::string>& folders) {
  std::string names;
  for (const std::string& f : folders) names += (names.empty() ? "" : " ") + f.substr(3);
  return names;
}

}  // namespace

TEST(StripOrder, NewestFirstWithTiesInPathOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, long long>> albums;  // in path order
    const char* added;
  } cases[] = {
      {"distinct times", {{"a", 100}, {"b", 300}, {"c", 200}}, "b c a"},
      {"a tie keeps the path order", {{"a", 100}, {"b", 500}, {"c", 500}, {"d", 100}}, "b c a d"},
      {"a first start: every album seen at once", {{"a", 1700000000}, {"b", 1700000000}, {"c", 1700000000}}, "a b c"},
      {"unknown (0) comes last", {{"a", 0}, {"b", 10}, {"c", 0}}, "b a c"},
      {"one album", {{"a", 5}}, "a"},
      {"no albums", {}, ""},
  };
  for (const Case& c : cases) {
    const std::vector<cachedalbum> albums = Seen(c.albums);
    EXPECT_EQ(Names(OrderedAlbums(albums, ORDER_ADDED)), c.added) << c.what;
    // The path order is the list as it came, whatever the times.
    std::vector<std::string> path;
    for (const cachedalbum& a : albums) path.push_back(a.folder);
    EXPECT_EQ(OrderedAlbums(albums, ORDER_PATH), path) << c.what;
  }
}

// Enough albums that a sort that is not stable would mix up albums seen at the same time.
TEST(StripOrder, ManyAlbumsSeenAtThreeTimesKeepThePathOrderWithinEach) {
  std::vector<std::pair<std::string, long long>> albums;
  for (int i = 0; i < 60; ++i) albums.push_back({std::to_string(100 + i), 1000 + i % 3});
  const std::vector<std::string> ordered = OrderedAlbums(Seen(albums), ORDER_ADDED);
  ASSERT_EQ(ordered.size(), albums.size());
  for (size_t i = 0; i < ordered.size(); ++i) {
    const int n = std::stoi(ordered[i].substr(3)) - 100;
    // The 20 albums seen at 1002 first (102, 105, ...), then those of 1001, then those of 1000.
    const int group = static_cast<int>(i) / 20, within = static_cast<int>(i) % 20;
    EXPECT_EQ(n, (2 - group) + 3 * within) << "place " << i;
  }
}

TEST(StripOrder, SettingValuesOtherThanAddedAreThePathOrder) {
  struct Case {
    const char* value;
    albumorder order;
  } cases[] = {{"added", ORDER_ADDED}, {"path", ORDER_PATH}, {"", ORDER_PATH},
               {"Added", ORDER_PATH}, {"newest", ORDER_PATH}, {"added ", ORDER_PATH}};
  for (const Case& c : cases) EXPECT_EQ(AlbumOrderFromSetting(c.value), c.order) << "[" << c.value << "]";
  for (albumorder order : {ORDER_PATH, ORDER_ADDED}) EXPECT_EQ(AlbumOrderFromSetting(AlbumOrderSetting(order)), order);
}
