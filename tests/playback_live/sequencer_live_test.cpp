// The sequencer against the real player layer and MPlayer (null audio output).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <tuple>

#include "app/mainloop.h"
#include "app/state.h"
#include "library/strip.h"
#include "playback/playerdoor.h"
#include "playback/sequencer.h"
#include "testsupport.h"

namespace {

struct Step {
  unsigned int album;
  int track;
  std::string title;
  bool operator==(const Step& o) const { return std::tie(album, track, title) == std::tie(o.album, o.track, o.title); }
};
std::ostream& operator<<(std::ostream& out, const Step& s) {
  return out << "(" << s.album << ", " << s.track << ", " << s.title << ")";
}

TEST(SequencerLive, AlbumPlaysThroughInOrderAndTheNextAlbumFollows) {
  ScratchDir home;
  WriteNullAudioMplayerConfig(home.path);
  ScopedHome scopedHome(home.path);
  ASSERT_NE(OpenTestWindow(), nullptr);
  ResetGlobalState();
  confprefix = home.path + "/";  // the resume file goes to the scratch home, not the working folder

  // Two albums; the files' names sort against their track numbers, so the order must come from the tags.
  const std::string first = home / "Music/Band/First";
  const std::string second = home / "Music/Band/Second";
  MakeDirs(first);
  MakeDirs(second);
  MakeTrack(first + "/c.mp3", "One", "Band", "First", "1", 1.2, 440);
  MakeTrack(first + "/b.ogg", "Two", "Band", "First", "2", 1.2, 550);
  MakeTrack(first + "/a.flac", "Three", "Band", "First", "3", 1.2, 660);
  MakeTrack(second + "/z.ogg", "Four", "Band", "Second", "1", 1.2, 440);
  MakeTrack(second + "/y.mp3", "Five", "Band", "Second", "2", 1.2, 550);
  SetStripAlbums({first, second});

  mainstruct m;
  for (int i = 0; i < 7; ++i)
    m.CoverList.emplace_back(BuildRect(10 + 110 * i, 10, 100, 100), "none", "none",
                             static_cast<enumbuttonaction>(ACTIONCOVER1 + i), false);
  m.PlayList.emplace_back(BuildRect(20, 200, 180, 180), "none", "none", ACTIONPLAYING, false);
  ASSERT_TRUE(StartPlayer(m.player));

  StartLogCapture();
  PlayAlbum(m.TrackList, first, 1, m.player, false);
  auto current = [&] { return Step{AlbumPlaying, TrackNum, m.TrackList.at(TrackNum).title}; };
  std::vector<Step> steps{current()};
  const Step last{2, 1, "Five"};
  // The main loop's passes, until the second album's second track has started (or half a minute).
  for (int pass = 0; pass < 750 && !(steps.back() == last); ++pass) {
    MainLoopPass(m);
    if (Playing == PLAYING && !(current() == steps.back())) steps.push_back(current());
  }
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EndPlayer(m.player);

  EXPECT_EQ(steps, (std::vector<Step>{{1, 0, "One"}, {1, 1, "Two"}, {1, 2, "Three"}, {2, 0, "Four"}, last}));
  EXPECT_EQ(AlbumSelected, 2u);
  // Each change came from a track that played to its end.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Event Raised: 3"), 4);
  EXPECT_NE(FindLine(lines, "Next Album Selected:2"), -1);
}

}  // namespace

// Files MPlayer cannot read end at once: playback moves on through three albums, then stops with
// its status and its log line. Good files for which no sound output opens are no such files: the
// first track waits for the output, and nothing moves on.
TEST(SequencerLive, UnplayableLibraryDoesNotRaceThroughItsAlbums) {
  struct Case {
    const char* what;
    bool good_files;
    const char* mplayer_config;
  };
  const Case cases[] = {
      {"files MPlayer cannot play", false, "ao=null\n"},
      {"no sound output opens", true, "ao=alsa:device=ondrel_no_such_device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir home;
    MakeDirs(home / ".mplayer");
    WriteTextFile(home / ".mplayer/config", c.mplayer_config);
    ScopedHome scopedHome(home.path);
    ASSERT_NE(OpenTestWindow(), nullptr);
    ResetGlobalState();
    confprefix = home.path + "/";
    std::vector<std::string> albums;
    for (const char* name : {"One", "Two"}) {
      const std::string album = home / ("Music/" + std::string(name));
      MakeDirs(album);
      if (c.good_files) {
        MakeTrack(album + "/01.mp3", "First", name, name, "1", 0.5);
        MakeTrack(album + "/02.ogg", "Second", name, name, "2", 0.5);
      } else {
        WriteTextFile(album + "/01.mp3", "not music at all");
        WriteTextFile(album + "/02.ogg", "nor this");
      }
      albums.push_back(album);
    }
    SetStripAlbums(albums);
    mainstruct m;
    for (int i = 0; i < 7; ++i)
      m.CoverList.emplace_back(BuildRect(10 + 110 * i, 10, 100, 100), "none", "none",
                               static_cast<enumbuttonaction>(ACTIONCOVER1 + i), false);
    m.PlayList.emplace_back(BuildRect(20, 200, 180, 180), "none", "none", ACTIONPLAYING, false);
    m.player.verbosity = PLAYER_MSG_NONE;
    ASSERT_TRUE(StartPlayer(m.player));

    StartLogCapture();
    PlayAlbum(m.TrackList, AlbumAt(1), 1, m.player, false);
    if (c.good_files) {
      // Three seconds of passes: the output is tried again meanwhile.
      for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3); std::chrono::steady_clock::now() < end;)
        MainLoopPass(m);
      std::vector<std::string> lines = LogLines(StopLogCapture());
      EndPlayer(m.player);
      EXPECT_EQ(Playing, NOOUTPUT);
      EXPECT_EQ(TrackNum, 0);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Album Finished Playing"), 0);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Playback: Sound output lost, waiting for it to come back"), 1);
      continue;
    }
    // The layer reports each file finished at once. Run until playback stops (or half a minute),
    // then a while longer to see that it stays stopped.
    int pass = 0;
    for (; pass < 750 && Playing != STOPPED; ++pass) MainLoopPass(m);
    for (int more = 0; more < 25; ++more) MainLoopPass(m);
    std::vector<std::string> lines = LogLines(StopLogCapture());
    EndPlayer(m.player);
    EXPECT_LT(pass, 750);
    EXPECT_EQ(Playing, STOPPED);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Album Finished Playing"), 3);
    const int stop = FindLine(lines, "NextTrack: No track has played in the last 3 albums, stopping");
    ASSERT_NE(stop, -1);
    for (size_t i = stop; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].rfind("PlayAlbum", 0), std::string::npos) << lines[i];
  }
}
