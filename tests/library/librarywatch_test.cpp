// The watches on the music folder's tree: which reported changes ask for a walk, which only for a
// look at the covers, and the program's share of the kernel's watches.
#include "library/librarywatch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <functional>

#include "testsupport.h"

namespace {

// What the watch reports after `act`, waiting up to a second for the kernel's events.
librarychange After(librarywatch& w, const std::function<void()>& act) {
  // poll returns as soon as an event is there, so only a case that expects no change waits the
  // full second.
  act();
  pollfd fd{w.fd, POLLIN, 0};
  poll(&fd, 1, 1000);
  return ReadLibraryEvents(w);
}

TEST(LibraryWatch, TreeChangesAskForAWalkAndWrittenFilesForTheCovers) {
  ScratchDir music;
  MakeDirs(music / "Album");
  WriteTextFile(music / "Album/01.mp3", "");
  librarywatch w;
  ASSERT_TRUE(OpenLibraryWatch(w));
  WatchLibraryFolder(w, music.path);
  // A kernel watch covers one folder and not those below it, so the album needs its own beside the
  // music folder's.
  WatchLibraryFolder(w, music / "Album");
  struct Case {
    const char* what;
    std::function<void()> act;
    librarychange change;
  };
  // The cases run in order on one tree and build on each other: 02.FLAC is added, renamed to
  // 03.flac, then removed, and "New" has to exist before it is renamed. Moving or dropping one
  // changes what the later ones find.
  const Case cases[] = {
      {"a folder made", [&] { MakeDirs(music / "New"); }, LIBRARY_TREE_CHANGED},
      {"a track added", [&] { WriteTextFile(music / "Album/02.FLAC", ""); }, LIBRARY_TREE_CHANGED},
      {"a track renamed", [&] { std::rename((music / "Album/02.FLAC").c_str(), (music / "Album/03.flac").c_str()); },
       LIBRARY_TREE_CHANGED},
      {"a track removed", [&] { std::remove((music / "Album/03.flac").c_str()); }, LIBRARY_TREE_CHANGED},
      {"a cover written", [&] { WriteTextFile(music / "Album/cover.jpg", "x"); }, LIBRARY_FILES_WRITTEN},
      {"a track rewritten", [&] { WriteTextFile(music / "Album/01.mp3", "tags"); }, LIBRARY_FILES_WRITTEN},
      {"nothing", [] {}, LIBRARY_UNCHANGED},
      {"a track opened for writing, nothing written", [&] { std::fclose(std::fopen((music / "Album/01.mp3").c_str(), "r+")); },
       LIBRARY_UNCHANGED},
      {"a folder renamed", [&] { std::rename((music / "New").c_str(), (music / "Newer").c_str()); },
       LIBRARY_TREE_CHANGED},
      {"the watched album removed", [&] {
         std::remove((music / "Album/01.mp3").c_str());
         std::remove((music / "Album/cover.jpg").c_str());
         // The folder has to be empty before it can be removed, and removing the track already
         // asks for a walk. Reading those events away here leaves only the folder's own removal to
         // be reported.
         ReadLibraryEvents(w);
         std::remove((music / "Album").c_str());
       }, LIBRARY_TREE_CHANGED},
  };
  for (const Case& c : cases) EXPECT_EQ(After(w, c.act), c.change) << c.what;
  EXPECT_FALSE(w.incomplete);
  CloseLibraryWatch(w);
}

TEST(LibraryWatch, BeyondItsShareTheWatchIsIncompleteLoggedOnce) {
  ScratchDir music;
  for (const char* name : {"a", "b", "c", "d"}) MakeDirs(music / name);
  librarywatch w;
  // A share of two watches: "a" and "b" take them, "c" and "d" go without, and the two refusals
  // give one log line.
  ASSERT_TRUE(OpenLibraryWatch(w, 2));
  StartLogCapture();
  for (const char* name : {"a", "b", "c", "d"}) WatchLibraryFolder(w, music / name);
  EXPECT_EQ(LogLines(StopLogCapture()),
            std::vector<std::string>{"Library watch: the program's share of the kernel's watches is taken after 2 "
                                     "folders, other changes are found by a walk"});
  EXPECT_TRUE(w.incomplete);
  EXPECT_EQ(w.watches.size(), 2u);
  // The watched ones still report.
  EXPECT_EQ(After(w, [&] { MakeDirs(music / "a/x"); }), LIBRARY_TREE_CHANGED);
  // Neither "d" nor the music folder above it is watched, so the new folder goes unreported, which
  // is what `incomplete` warns of.
  EXPECT_EQ(After(w, [&] { MakeDirs(music / "d/x"); }), LIBRARY_UNCHANGED);
  CloseLibraryWatch(w);
}

}  // namespace
