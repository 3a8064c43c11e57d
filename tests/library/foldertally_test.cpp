// The keeper's walk held against the known albums as it goes: what it reports for the folders a
// walk finds, in the file system's order, against the strip's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/foldertally.h"

namespace {

std::vector<cachedalbum> Known(const std::vector<std::string>& folders) {
  std::vector<cachedalbum> known;
  for (const std::string& folder : folders) known.push_back({folder, 1});
  return known;
}

struct TallyCase {
  const char* what;
  std::vector<std::string> known;  // in strip order
  std::vector<std::string> found;  // in the walk's order
  bool none, same;
  std::vector<std::string> list;  // the walk's list in strip order
};

}  // namespace

TEST(FolderTally, TellsAWalkThatFoundTheKnownAlbumsFromOneThatFoundOthers) {
  const std::vector<TallyCase> cases = {
      {"the same albums in another order", {"/m/a", "/m/B", "/m/c"}, {"/m/c", "/m/a", "/m/B"}, false, true,
       {"/m/a", "/m/B", "/m/c"}},
      {"one new", {"/m/a", "/m/c"}, {"/m/c", "/m/b", "/m/a"}, false, false, {"/m/a", "/m/b", "/m/c"}},
      {"one gone", {"/m/a", "/m/b", "/m/c"}, {"/m/c", "/m/a"}, false, false, {"/m/a", "/m/c"}},
      {"one renamed, as many as before", {"/m/a", "/m/b"}, {"/m/b", "/m/x"}, false, false, {"/m/b", "/m/x"}},
      {"a folder whose name differs only in case is another", {"/m/a"}, {"/m/A"}, false, false, {"/m/A"}},
      {"a prefix of a known folder is another", {"/m/ab"}, {"/m/a"}, false, false, {"/m/a"}},
      {"nothing found", {"/m/a", "/m/b"}, {}, true, false, {}},
      {"nothing known", {}, {"/m/b", "/m/a"}, false, false, {"/m/a", "/m/b"}},
      {"nothing either way", {}, {}, true, true, {}},
  };
  for (const TallyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<cachedalbum> known = Known(c.known);
    foldertally tally;
    StartFolderTally(tally, known);
    for (const std::string& folder : c.found) TallyFolder(tally, folder);
    EXPECT_EQ(TalliedNone(tally), c.none);
    EXPECT_EQ(TalliedSame(tally), c.same);
    EXPECT_EQ(TalliedFolders(tally), c.list);
  }
}

// Thousands of folders, so that the table's collisions and its wrap at the end are met: every known
// one is found again however it was filed, and one missing or one more is told.
TEST(FolderTally, FindsEveryKnownFolderOfALargeLibrary) {
  std::vector<std::string> folders;
  for (int artist = 0; artist < 100; ++artist) {
    for (int album = 0; album < 50; ++album) {
      folders.push_back("/music/Artist " + std::to_string(1000 + artist) + "/Album " + std::to_string(100 + album));
    }
  }
  const std::vector<cachedalbum> known = Known(folders);
  foldertally tally;
  StartFolderTally(tally, known);
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) TallyFolder(tally, *it);
  EXPECT_TRUE(TalliedSame(tally));
  EXPECT_EQ(TalliedFolders(tally), folders);

  StartFolderTally(tally, known);
  for (size_t i = 1; i < folders.size(); ++i) TallyFolder(tally, folders[i]);
  EXPECT_FALSE(TalliedSame(tally));
  EXPECT_EQ(TalliedFolders(tally).size(), folders.size() - 1);

  StartFolderTally(tally, known);
  for (const std::string& folder : folders) TallyFolder(tally, folder);
  TallyFolder(tally, "/music/Artist 1000/Album 1000");
  EXPECT_FALSE(TalliedSame(tally));
  EXPECT_EQ(TalliedFolders(tally).size(), folders.size() + 1);
}
