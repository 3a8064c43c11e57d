#include "playback/sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

#include "app/state.h"
#include "gui/draw.h"
#include "names.h"
#include "playback/playerdoor.h"
#include "player_recorder.h"
#include "screen_support.h"
#include "screens/paint.h"
#include "testsupport.h"

namespace {

const RGB Grey{90, 90, 90};
const RGB Black{0, 0, 0};
const SDL_Rect InfoArea{220, 175, 580, 175};
const SDL_Rect WholeScreen{0, 0, 800, 458};

using Calls = std::vector<std::string>;

// What the layer sees when a track is loaded and started.
Calls LoadAndStart(const std::string& path) {
  return {"player_set_gain 0.000000", "mrl_new 2 " + path, "player_playback_stop", "player_mrl_remove_all", "player_mrl_append " + path + " 1",
          "player_playback_start"};
}

// A music folder of five albums, made once: album 0 has three tracks, the others two each;
// album 3 has a cover picture. Lengths are whole seconds (flac is exact).
struct Library {
  ScratchDir dir;
  std::vector<std::string> albums;
  std::vector<std::vector<std::string>> tracks;  // file paths in play order
  std::string cover;                             // album 3's cover.png
};
Library* library = nullptr;

void MakeLibrary() {
  library = new Library;
  for (int a = 0; a < 5; ++a) {
    const std::string album = library->dir / ("Band" + std::to_string(a) + "/Album" + std::to_string(a));
    MakeDirs(album);
    library->albums.push_back(album);
    library->tracks.emplace_back();
    const int count = a == 0 ? 3 : 2;
    for (int t = 1; t <= count; ++t) {
      const std::string file = album + "/0" + std::to_string(t) + ".flac";
      // Album 0: lengths 2, 1, 3 seconds.
      const double seconds = a == 0 ? (t == 1 ? 2.5 : t == 2 ? 1.5 : 3.5) : 1.2;
      MakeTrack(file, "Title" + std::to_string(a) + std::to_string(t), "Artist" + std::to_string(a),
                "Album" + std::to_string(a), std::to_string(t), seconds);
      library->tracks.back().push_back(file);
    }
  }
  library->cover = library->albums[3] + "/cover.png";
  ASSERT_EQ(std::system(("convert -size 8x8 xc:red '" + library->cover + "'").c_str()), 0);
}

std::vector<buttonstruct> MakeCoverList() {
  std::vector<buttonstruct> list;
  const int xs[] = {0, 80, 180, 300, 460, 580, 700};
  const int ws[] = {80, 100, 120, 160, 120, 100, 80};
  for (int i = 0; i < 7; ++i)
    list.emplace_back(BuildRect(xs[i], 10, ws[i], ws[i]), "none", "none",
                      static_cast<enumbuttonaction>(ACTIONCOVER1 + i), false);
  return list;
}

trackstruct Track(const std::string& title, int number, int length = 7) {
  return trackstruct("/music/" + title + ".mp3", title, "Artist of " + title, "Album of " + title, number, length);
}

class SequencerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!library) MakeLibrary();
  }

  void SetUp() override {
    ResetGlobalState();
    recorder::Start(player);
    FillScreen(Grey);
    ResetFlipCount();
    backgnd = nullptr;
    CoverList = MakeCoverList();
    PlayList = {buttonstruct(BuildRect(20, 200, 180, 180), "none", "none", ACTIONPLAYING, false)};
    // The strip over the five albums, with its stubs.
    SetStripAlbums(library->albums);
  }

  // A user's choice of album: loads it and clears the calls it made.
  void StartAlbum(int position) {
    PlayAlbum(TrackList, AlbumAt(position), position, player, false);
    recorder::Reset();
  }
  // The library reports the current track finished and the main loop moves on.
  void FinishTrack() {
    event_cb(PLAYER_EVENT_PLAYBACK_FINISHED, nullptr);
    ActOnPlayerEvents(TrackList, player);
    ASSERT_EQ(Playing, TRACKFINISHED);
    NextTrack(TrackList, player, CoverList, PlayList);
  }
  void PressNext() {
    NextTrack(TrackList, player, CoverList, PlayList);
  }
  // Runs f with the log captured and returns the sequencer's lines (the events the tests raise
  // through the layer's callback log lines of their own, left out here).
  template <class F>
  std::vector<std::string> Logged(F f) {
    StartLogCapture();
    f();
    std::vector<std::string> lines = LogLines(StopLogCapture());
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("Event Raised: ", 0) == 0; }),
                lines.end());
    return lines;
  }

  // The main loop's paint after the sequencer's changes.
  void Paint() { PaintChanges(TrackList, CoverList, NavList, PlayList); }

  playerstruct player;
  std::vector<trackstruct> TrackList;
  std::vector<buttonstruct> CoverList, NavList, PlayList;
};

// What the layer sees when the album's next track is queued to follow the current one.
Calls QueueAfter(const std::string& path) {
  return {"player_set_gain 0.000000", "mrl_new 2 " + path, "player_mrl_append " + path + " 1"};
}

Calls Joined(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- PlayAlbum ----

TEST_F(SequencerTest, PlayAlbumStartsTheFirstTrackAndLogs) {
  Playing = PAUSED;
  TrackNum = 2;
  auto lines = Logged([&] { PlayAlbum(TrackList, library->albums[0], 1, player, false); });
  EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[0][0]));
  EXPECT_EQ(Playing, PLAYING);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(AlbumPlaying, 1u);
  EXPECT_FLOAT_EQ(TrackLength, 2);
  ASSERT_EQ(TrackList.size(), 3u);
  EXPECT_EQ(TrackList[2].path, library->tracks[0][2]);
  EXPECT_EQ(lines, (std::vector<std::string>{"PlayAlbum: AlbumPlaying=1 | AlbumPath=" + library->albums[0],
                                             "PlayAlbum: Playing album from start", "Set TrackLength: 2"}));
}

TEST_F(SequencerTest, PlayAlbumResumesAtTrackNumOrFromTheStartWhenTheAlbumHasNoSuchTrack) {
  struct Case {
    int tracknum;
    enumPlayStatus before;
    int playsIndex;
    std::vector<std::string> logs;  // after the AlbumPlaying line
  };
  const Case cases[] = {
      {2, RESUMEPENDING, 2, {"PlayAlbum: Resuming album from 2", "Set TrackLength: 3"}},
      {1, STOPPED, 1, {"PlayAlbum: Resuming album from 1", "Set TrackLength: 1"}},
      {0, PAUSED, 0, {"PlayAlbum: Resuming album from 0", "Set TrackLength: 2"}},
      {3, RESUMEPENDING, 0,
       {"PlayAlbum: No track 3 in this album", "PlayAlbum: Playing album from start", "Set TrackLength: 2"}},
      {40, STOPPED, 0,
       {"PlayAlbum: No track 40 in this album", "PlayAlbum: Playing album from start", "Set TrackLength: 2"}},
      {-1, RESUMEPENDING, 0,
       {"PlayAlbum: No track -1 in this album", "PlayAlbum: Playing album from start", "Set TrackLength: 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TrackNum " << c.tracknum);
    recorder::Reset();
    Playing = c.before;
    TrackNum = c.tracknum;
    auto lines = Logged([&] { PlayAlbum(TrackList, library->albums[0], 1, player, true); });
    EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[0][c.playsIndex]));
    EXPECT_EQ(TrackNum, c.playsIndex);
    EXPECT_EQ(Playing, PLAYING);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.logs);
  }
}

// The resumed track starts at the remembered second when it reaches it; the second is used once.
TEST_F(SequencerTest, ResumedTrackStartsAtTheRememberedSecond) {
  struct Case {
    bool resume;
    int tracknum;
    int seconds;
    bool seeks;
    const char* log;  // the line after "Set TrackLength: ..."; empty for none
  } cases[] = {
      {true, 2, 2, true, "PlayAlbum: Resuming track at 2 s"},
      {true, 2, 0, false, ""},
      {true, 2, 3, false, "PlayAlbum: Resume position 3 s is beyond the track's 3 s, playing it from its start"},
      {true, 7, 1, false, ""},   // no such track: the album starts over from its start
      {false, 2, 2, false, ""},  // a user's choice of album never seeks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resume << " " << c.tracknum << " " << c.seconds);
    recorder::Reset();
    Playing = RESUMEPENDING;
    TrackNum = c.tracknum;
    ResumeSeconds = c.seconds;
    auto lines = Logged([&] { PlayAlbum(TrackList, library->albums[0], 1, player, c.resume); });
    Calls expected = LoadAndStart(library->tracks[0][c.resume && c.tracknum == 2 ? 2 : 0]);
    if (c.seeks) expected.push_back("player_playback_seek " + std::to_string(c.seconds) + " 1");
    EXPECT_EQ(recorder::Calls(), expected);
    EXPECT_EQ(ResumeSeconds, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Set TrackLength: ", 0) == 0 ? "" : lines.back(), c.log);
  }
}

TEST_F(SequencerTest, PlayAlbumOnAStubChangesNothing) {
  struct Case {
    bool resume;
    int position;
    enumPlayStatus after;
    std::string logged;
  };
  const Case cases[] = {
      {false, -2, PLAYING, "4294967294"},
      {false, 8, PLAYING, "8"},
      {true, 0, PLAYING, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " resume " << c.resume);
    recorder::Reset();
    TrackList = {Track("a", 1), Track("b", 2)};
    TrackNum = 1;
    Playing = PLAYING;
    AlbumPlaying = 2;
    auto lines = Logged([&] { PlayAlbum(TrackList, "stub", c.position, player, c.resume); });
    Paint();
    EXPECT_EQ(lines, (std::vector<std::string>{"PlayAlbum: AlbumPlaying=" + c.logged + " | AlbumPath=stub",
                                               "PlayAlbum: Ignoring 'Stub' Album"}));
    EXPECT_EQ(AlbumPlaying, 2u);  // the album that plays on keeps its place
    EXPECT_EQ(Playing, c.after);
    EXPECT_TRUE(recorder::Calls().empty());
    EXPECT_EQ(TrackList.size(), 2u);
    EXPECT_EQ(TrackNum, 1);
    EXPECT_TRUE(AllColour(screen, WholeScreen, Grey));
  }
}

TEST_F(SequencerTest, PlayAlbumOnAFolderWithoutTracksStopsEverything) {
  MakeDirs(library->dir / "Empty");
  WriteTextFile(library->dir / "Empty/notes.txt", "no music here");
  for (const std::string& folder : {library->dir / "Empty", library->dir / "Gone"}) {
    for (bool resume : {false, true}) {
      SCOPED_TRACE(folder + (resume ? " resuming" : ""));
      recorder::Reset();
      FillScreen(Grey);
      ResetFlipCount();
      TrackList = {Track("a", 1), Track("b", 2)};
      TrackNum = 1;
      Playing = PLAYING;
      auto lines = Logged([&] { PlayAlbum(TrackList, folder, 4, player, resume); });
      Paint();
      EXPECT_TRUE(TrackList.empty());
      EXPECT_EQ(Playing, STOPPED);
      EXPECT_EQ(TrackNum, 0);
      EXPECT_EQ(AlbumPlaying, 4u);
      EXPECT_EQ(recorder::Calls(), Calls{"player_playback_stop"});
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), "PlayAlbum: No tracks to play in " + folder);
      EXPECT_TRUE(AllColour(screen, InfoArea, Black));
      EXPECT_EQ(FlipCount(), 1);
    }
  }
}

// ---- PlayTrack and the now-playing display ----

// Draws what the information area should show onto a blank surface, the way the display is made.
SDL_Surface* ExpectedInfoArea(const trackstruct& current, const std::vector<std::string>& lines, int currentLine) {
  SDL_Surface* expected = BlankLikeScreen();
  LoadFont(22);
  DrawText(expected, current.artist.c_str(), 220, 175, 150, 150, 250);
  DrawText(expected, current.album.c_str(), 220, 200, 150, 150, 250);
  LoadFont(16);
  for (size_t k = 0; k < lines.size(); ++k) {
    const bool isCurrent = static_cast<int>(k) == currentLine;
    DrawText(expected, lines[k].c_str(), 220, 230 + 19 * static_cast<int>(k), isCurrent ? 50 : 120,
             isCurrent ? 250 : 120, isCurrent ? 50 : 200);
  }
  return expected;
}

int NonBlack(SDL_Surface* surf, SDL_Rect area) {
  return area.w * area.h - CountColour(surf, area, Black);
}

TEST_F(SequencerTest, DisplayShowsTheBlockOfSixWithTheCurrentTrackInGreen) {
  std::vector<trackstruct> eight;
  const char* titles[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel",
                          "India", "Juliet", "Kilo", "Lima", "Mike"};
  for (int i = 0; i < 8; ++i) eight.push_back(Track(titles[i], i + 1));
  std::vector<trackstruct> thirteen;
  for (int i = 0; i < 13; ++i) thirteen.push_back(Track(titles[i], i + 1));
  // No number on the first track: every line is numbered by position, whatever later tracks carry.
  std::vector<trackstruct> untagged = {Track("Alpha", 0), Track("Bravo", 5), Track("Charlie", 9)};
  // A number on the first track: each line shows the track's own number, 0 where it has none.
  std::vector<trackstruct> tagged = {Track("Alpha", 3), Track("Bravo", 0), Track("Charlie", 12)};
  struct Case {
    const std::vector<trackstruct>* list;
    int tracknum;
    std::vector<std::string> lines;
    int currentLine;
  };
  const Case cases[] = {
      {&eight, 7, {" 7. Golf", " 8. Hotel"}, 1},
      {&eight, 5, {" 1. Alpha", " 2. Bravo", " 3. Charlie", " 4. Delta", " 5. Echo", " 6. Foxtrot"}, 5},
      {&eight, 0, {" 1. Alpha", " 2. Bravo", " 3. Charlie", " 4. Delta", " 5. Echo", " 6. Foxtrot"}, 0},
      {&thirteen, 12, {"13. Mike"}, 0},
      {&thirteen, 9, {" 7. Golf", " 8. Hotel", " 9. India", "10. Juliet", "11. Kilo", "12. Lima"}, 3},
      {&untagged, 1, {" 1. Alpha", " 2. Bravo", " 3. Charlie"}, 1},
      {&tagged, 2, {" 3. Alpha", " 0. Bravo", "12. Charlie"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TrackNum " << c.tracknum << " of " << c.list->size());
    FillScreen(Grey);
    TrackList = *c.list;
    TrackNum = c.tracknum;
    Playing = STOPPED;
    ResetFlipCount();
    PlayTrack(TrackList, player);
    Paint();
    EXPECT_EQ(FlipCount(), 1);  // shown in the one flip that follows the start of the track
    SDL_Surface* expected = ExpectedInfoArea(TrackList[c.tracknum], c.lines, c.currentLine);
    // The expectation itself must show text on the current line and on the others.
    const int currentY = 230 + 19 * c.currentLine;
    EXPECT_GT(NonBlack(expected, SDL_Rect{220, Sint16(currentY), 580, 16}), 0);
    EXPECT_EQ(FirstDifference(screen, expected, InfoArea), "");
    SDL_FreeSurface(expected);
    // Nothing is drawn outside the information area but the blackened bar.
    const int outside = 800 * 458 - 580 * 175 - 630 * 7;
    EXPECT_EQ(CountColour(screen, WholeScreen, Grey), outside);
    EXPECT_TRUE(AllColour(screen, SDL_Rect{90, 434, 630, 7}, Black));
  }
}

// Names in any script and of any length: every heading and track line shows
// text within the information area, and nothing lands outside it.
TEST_F(SequencerTest, DisplayShowsNamesInEveryScriptInsideTheArea) {
  for (const namecase& name : NamesInEveryScript()) {
    SCOPED_TRACE(name.what);
    TrackList.clear();
    for (int i = 0; i < 6; ++i) {
      TrackList.emplace_back("/music/" + std::to_string(i) + ".flac", name.text, name.text, name.text, i + 1, 7);
    }
    TrackNum = 2;
    FillScreen(Grey);
    PlayTrack(TrackList, player);
    Paint();
    EXPECT_GT(NonBlack(screen, SDL_Rect{220, 175, 580, 25}), 20) << "artist";
    EXPECT_GT(NonBlack(screen, SDL_Rect{220, 200, 580, 25}), 20) << "album";
    for (int line = 0; line < 6; ++line) {
      // The title after the number: from x = 260 on.
      EXPECT_GT(NonBlack(screen, SDL_Rect{260, Sint16(230 + 19 * line), 540, 19}), 20) << "track line " << line;
    }
    const int outside = 800 * 458 - 580 * 175 - 630 * 7;
    EXPECT_EQ(CountColour(screen, WholeScreen, Grey), outside);
  }
}

TEST_F(SequencerTest, PlayTrackWhilePlayingOnlyRepaints) {
  TrackList = {Track("Alpha", 1, 120), Track("Bravo", 2, 240)};
  TrackNum = 1;
  Playing = PLAYING;
  auto lines = Logged([&] { PlayTrack(TrackList, player); });
  Paint();
  EXPECT_TRUE(recorder::Calls().empty());
  EXPECT_EQ(Playing, PLAYING);
  EXPECT_FLOAT_EQ(TrackLength, 240);
  EXPECT_EQ(lines, std::vector<std::string>{"Set TrackLength: 240"});
  SDL_Surface* expected = ExpectedInfoArea(TrackList[1], {" 1. Alpha", " 2. Bravo"}, 1);
  EXPECT_EQ(FirstDifference(screen, expected, InfoArea), "");
  SDL_FreeSurface(expected);
}

TEST_F(SequencerTest, PlayTrackOnTheHelpScreenStartsTheTrackButDrawsNothing) {
  TrackList = {Track("Alpha", 1, 120), Track("Bravo", 2, 240)};
  activescreen = HELP_SCREEN;
  for (enumPlayStatus before : {STOPPED, TRACKFINISHED, PAUSED, RESUMEPENDING}) {
    SCOPED_TRACE(before);
    recorder::Reset();
    TrackLength = 0;
    Playing = before;
    PlayTrack(TrackList, player);
    Paint();
    EXPECT_EQ(recorder::Calls(), LoadAndStart("/music/Alpha.mp3"));
    EXPECT_EQ(Playing, PLAYING);
    EXPECT_FLOAT_EQ(TrackLength, 120);
    EXPECT_TRUE(AllColour(screen, WholeScreen, Grey));
  }
}

// A track that cannot play ends at once: its end, raised on the layer's thread as the start
// returns, waits in the mailbox, so the main loop moves on instead of showing it as playing for ever.
TEST_F(SequencerTest, PlayTrackKeepsTheEndOfATrackThatEndsAsItStarts) {
  TrackList = {Track("Alpha", 1), Track("Bravo", 2)};
  for (enumPlayStatus before : {STOPPED, TRACKFINISHED, PAUSED}) {
    SCOPED_TRACE(before);
    recorder::Reset();
    recorder::OnStart([] { event_cb(PLAYER_EVENT_PLAYBACK_FINISHED, nullptr); });
    Playing = before;
    Logged([&] {
      PlayTrack(TrackList, player);
      ActOnPlayerEvents(TrackList, player);
    });
    EXPECT_EQ(Playing, TRACKFINISHED);
  }
}

TEST_F(SequencerTest, PlayTrackStartsEvenWhenTheLayerRefusesTheTrack) {
  TrackList = {Track("Alpha", 1)};
  recorder::RefuseResources(true);
  PlayTrack(TrackList, player);
  EXPECT_EQ(recorder::Calls(), (Calls{"player_set_gain 0.000000", "mrl_new 2 /music/Alpha.mp3", "player_playback_start"}));
  EXPECT_EQ(Playing, PLAYING);
}

TEST_F(SequencerTest, PlayTrackWithoutSuchTrackDoesNothing) {
  for (int tracknum : {-1, 2, 5}) {
    SCOPED_TRACE(tracknum);
    TrackList = {Track("Alpha", 1), Track("Bravo", 2)};
    TrackNum = tracknum;
    Playing = STOPPED;
    auto lines = Logged([&] { PlayTrack(TrackList, player); });
    EXPECT_EQ(lines, std::vector<std::string>{"PlayTrack: No track " + std::to_string(tracknum) +
                                              " in the track list"});
    EXPECT_TRUE(recorder::Calls().empty());
    EXPECT_EQ(Playing, STOPPED);
    EXPECT_TRUE(AllColour(screen, WholeScreen, Grey));
  }
}

// ---- NextTrack ----

TEST_F(SequencerTest, NextTrackPlaysTheFollowingTrack) {
  for (enumPlayStatus before : {TRACKFINISHED, PLAYING, PAUSED, STOPPED}) {
    SCOPED_TRACE(before);
    StartAlbum(1);
    Playing = before;
    NextTrack(TrackList, player, CoverList, PlayList);
    EXPECT_EQ(TrackNum, 1);
    EXPECT_EQ(Playing, PLAYING);
    EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[0][1]));
    EXPECT_EQ(AlbumSelected, 1u);
  }
}

TEST_F(SequencerTest, AlbumEndMovesTheStripOnFromTheCentredAlbumAndPlaysIt) {
  struct Case {
    unsigned int playing;   // position of the album that ends
    unsigned int selected;  // strip position when it ends
    unsigned int next;
    std::string label;
    std::string nowPlayingCover;
  };
  const Case cases[] = {
      {3, 3, 4, "Next Album Selected:4", library->cover},
      {5, 5, 1, "First Album Selected:1", "gfx/nocover.png"},
      // The user moved the strip while album 1 played: the album after the centred one follows.
      {1, 3, 4, "Next Album Selected:4", library->cover},
      {4, 2, 3, "Next Album Selected:3", "gfx/nocover.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "album " << c.playing << " ends at strip " << c.selected);
    StartAlbum(static_cast<int>(c.playing));
    TrackNum = static_cast<int>(TrackList.size()) - 1;
    AlbumSelected = c.selected;
    auto lines = Logged([&] { FinishTrack(); });
    EXPECT_EQ(AlbumSelected, c.next);
    EXPECT_EQ(AlbumPlaying, c.next);
    EXPECT_EQ(TrackNum, 0);
    EXPECT_EQ(Playing, PLAYING);
    EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[c.next - 1][0]));
    EXPECT_EQ(CoverSlots[3].picture, c.nowPlayingCover);
    EXPECT_EQ(NowPlayingCover, c.nowPlayingCover);
    Paint();
    EXPECT_EQ(CoverList[3].imageup, c.nowPlayingCover);
    EXPECT_EQ(PlayList[0].imageup, c.nowPlayingCover);
    const int finished = FindLine(lines, "Album Finished Playing");
    const int label = FindLine(lines, c.label);
    const int play = FindLine(lines, "PlayAlbum: AlbumPlaying=" + std::to_string(c.next) +
                                         " | AlbumPath=" + library->albums[c.next - 1]);
    const int start = FindLine(lines, "PlayAlbum: Playing album from start");
    EXPECT_EQ(finished, 0);
    EXPECT_LT(finished, label);
    EXPECT_LT(label, play);
    EXPECT_LT(play, start);
  }
}

TEST_F(SequencerTest, AlbumEndRepaintsTheStripOnlyOnTheMainScreen) {
  SDL_Surface* picture = BlankLikeScreen();
  SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 30, 60, 90));
  backgnd = picture;
  for (enumscreen shown : {MAIN_SCREEN, HELP_SCREEN}) {
    SCOPED_TRACE(shown);
    activescreen = MAIN_SCREEN;
    AlbumSelected = 1;
    StartAlbum(2);
    FillScreen(Grey);
    activescreen = shown;
    TrackNum = 1;
    ResetFlipCount();
    FinishTrack();
    Paint();
    EXPECT_EQ(AlbumSelected, 2u);
    if (shown == 0) {
      EXPECT_GE(FlipCount(), 1);
      EXPECT_EQ(PixelAt(screen, 0, 457), (RGB{30, 60, 90}));
      EXPECT_EQ(PixelAt(screen, 799, 0), (RGB{30, 60, 90}));
    } else {
      // The help screen stays whole: the strip is painted when the main screen returns.
      EXPECT_EQ(FlipCount(), 0);
      EXPECT_TRUE(AllColour(screen, WholeScreen, Grey));
      EXPECT_EQ(CoverList[3].imageup, CoverSlots[3].picture);
    }
  }
  backgnd = nullptr;
  SDL_FreeSurface(picture);
}

TEST_F(SequencerTest, NextTrackWithNothingLoadedStartsTheAlbumAfterTheCentredOne) {
  Playing = PLAYING;
  PressNext();
  EXPECT_EQ(AlbumSelected, 2u);
  EXPECT_EQ(AlbumPlaying, 2u);
  EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[1][0]));
  EXPECT_EQ(Playing, PLAYING);
}

TEST_F(SequencerTest, AlbumEndWithoutAlbumsStops) {
  SetStripAlbums({});
  Playing = PLAYING;
  auto lines = Logged([&] { PressNext(); });
  EXPECT_EQ(lines, (std::vector<std::string>{"Album Finished Playing", "NextTrack: No album to move on to"}));
  EXPECT_EQ(Playing, STOPPED);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(AlbumSelected, 1u);
  EXPECT_EQ(recorder::Calls(), Calls{"player_playback_stop"});
}

// The player's events wait in a mailbox for the main loop: a finish raised before the user stopped,
// or before a track was loaded, belongs to the track that was stopped and is not acted on.
TEST_F(SequencerTest, AFinishRaisedBeforeAStopOrALoadIsDropped) {
  struct Case {
    const char* what;
    std::function<void()> act;
    enumPlayStatus after;
  };
  const Case cases[] = {
      {"stop", [this] { StopPlayback(TrackList, player); }, STOPPED},
      {"digit 2", [this] { JumpToTrack(TrackList, player, 2); }, PLAYING},
      {"album", [this] { PlayAlbum(TrackList, library->albums[1], 2, player, false); }, PLAYING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAlbum(1);
    std::thread([] { event_cb(PLAYER_EVENT_PLAYBACK_FINISHED, nullptr); }).join();
    Logged(c.act);
    const int track = TrackNum;
    ActOnPlayerEvents(TrackList, player);
    EXPECT_EQ(Playing, c.after);
    EXPECT_EQ(TrackNum, track);
  }
}

// ---- the guard against a library whose tracks all fail ----

TEST_F(SequencerTest, ThreeAlbumEndsInARowWithoutAPlayedTrackStopPlayback) {
  StartAlbum(1);
  // Every track "ends" at once: albums 1 and 2 end, album 3 starts.
  for (int i = 0; i < 5; ++i) FinishTrack();
  EXPECT_EQ(AlbumPlaying, 3u);
  EXPECT_EQ(Playing, PLAYING);
  recorder::Reset();
  FinishTrack();
  std::vector<std::string> lines = Logged([&] { FinishTrack(); });
  EXPECT_EQ(lines, (std::vector<std::string>{"Album Finished Playing",
                                             "NextTrack: No track has played in the last 3 albums, stopping"}));
  EXPECT_EQ(Playing, STOPPED);
  EXPECT_EQ(AlbumSelected, 3u);
  EXPECT_EQ(TrackNum, 1);  // the album's last track
  EXPECT_EQ(recorder::Calls().back(), "player_playback_stop");
  // The user can go on: the next button moves on to the following album.
  recorder::Reset();
  PressNext();
  EXPECT_EQ(AlbumSelected, 4u);
  EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[3][0]));
}

TEST_F(SequencerTest, AlbumEndsByTheUserOrAfterAPlayedTrackAlwaysMoveOn) {
  StartAlbum(1);
  // The next button through eight albums: it never counts.
  for (int i = 0; i < 3 + 4 * 2; ++i) {
    Playing = PLAYING;
    PressNext();
  }
  EXPECT_EQ(Playing, PLAYING);
  EXPECT_EQ(AlbumSelected, 1u);  // wrapped: 1, 2, 3, 4, 5, 1
  // Two silent album ends, then an album whose last track played a while, then two silent ones again.
  StartAlbum(1);
  for (int i = 0; i < 3 + 2; ++i) FinishTrack();
  EXPECT_EQ(AlbumPlaying, 3u);
  FinishTrack();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  FinishTrack();
  EXPECT_EQ(AlbumPlaying, 4u);
  for (int i = 0; i < 2 * 2; ++i) FinishTrack();
  EXPECT_EQ(AlbumPlaying, 1u);
  EXPECT_EQ(Playing, PLAYING);
}

// ---- PreviousTrack ----

TEST_F(SequencerTest, PreviousTrackPlaysThePrecedingTrack) {
  StartAlbum(1);
  TrackNum = 2;
  PreviousTrack(TrackList, player);
  EXPECT_EQ(TrackNum, 1);
  EXPECT_EQ(Playing, PLAYING);
  EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[0][1]));
}

TEST_F(SequencerTest, PreviousTrackOnTheFirstTrackLetsItPlayOnAndTheAlbumContinues) {
  StartAlbum(1);
  for (enumPlayStatus before : {PLAYING, PAUSED}) {
    Playing = before;
    auto lines = Logged([&] { PreviousTrack(TrackList, player); });
    EXPECT_EQ(lines, std::vector<std::string>{"Album Finished Playing"});
    EXPECT_EQ(TrackNum, 0);
    EXPECT_EQ(Playing, before);  // what the status says is what is heard
    EXPECT_TRUE(recorder::Calls().empty());
  }
  // When the first track ends, the second follows.
  FinishTrack();
  EXPECT_EQ(TrackNum, 1);
  EXPECT_EQ(recorder::Calls(), LoadAndStart(library->tracks[0][1]));
}

// ---- JumpToTrack ----

std::vector<trackstruct> Album(int count) {
  std::vector<trackstruct> list;
  for (int i = 1; i <= count; ++i) list.push_back(Track("t" + std::to_string(i), i));
  return list;
}

TEST_F(SequencerTest, DigitPicksATrackInTheCurrentDecade) {
  struct Case {
    int size;
    int from;  // track number, from 1
    int digit;
    int to;
  };
  const Case cases[] = {
      {25, 3, 5, 5},   {25, 3, 2, 12},  {25, 3, 3, 13}, {25, 3, 0, 10}, {25, 10, 0, 20},
      {25, 12, 4, 14}, {25, 18, 5, 25}, {25, 18, 9, 19}, {25, 18, 8, 8}, {25, 25, 3, 3},
      // Beyond the album, the digit 0 falls back to track 10 like the other digits to their own track.
      {25, 25, 0, 10}, {5, 5, 5, 5},    {5, 2, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "album of " << c.size << ", track " << c.from << ", digit " << c.digit);
    recorder::Reset();
    TrackList = Album(c.size);
    TrackNum = c.from - 1;
    Playing = PLAYING;
    JumpToTrack(TrackList, player, c.digit);
    EXPECT_EQ(TrackNum, c.to - 1);
    EXPECT_EQ(Playing, PLAYING);
    EXPECT_EQ(recorder::Calls(), LoadAndStart("/music/t" + std::to_string(c.to) + ".mp3"));
  }
}

TEST_F(SequencerTest, DigitLogsEachStepOfTheReckoning) {
  TrackList = Album(25);
  TrackNum = 11;
  auto lines = Logged([&] { JumpToTrack(TrackList, player, 4); });
  EXPECT_EQ(lines, (std::vector<std::string>{"TrackCount: 24", "TrackReq: 4", "TrackNum: 12", "TrackNum/10: 1",
                                             "ActualReq: 14", "PlayTrack: 13", "Set TrackLength: 7"}));
  TrackNum = 2;
  lines = Logged([&] { JumpToTrack(TrackList, player, 0); });
  EXPECT_EQ(lines, (std::vector<std::string>{"TrackCount: 24", "TrackReq: 10", "TrackNum: 3", "TrackNum/10: 0",
                                             "ActualReq: 10", "PlayTrack: 9", "Set TrackLength: 7"}));
}

TEST_F(SequencerTest, DigitNamingNoTrackIsIgnored) {
  struct Case {
    int size;
    int from;
    int digit;
    int named;  // the track the log names
  };
  const Case cases[] = {{5, 2, 7, 7}, {5, 2, 0, 10}, {9, 9, 0, 10}, {0, 1, 3, 3}, {0, 1, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "album of " << c.size << ", track " << c.from << ", digit " << c.digit);
    recorder::Reset();
    FillScreen(Grey);
    TrackList = Album(c.size);
    TrackNum = c.from - 1;
    Playing = PLAYING;
    auto lines = Logged([&] { JumpToTrack(TrackList, player, c.digit); });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "TrackCount: " + std::to_string(c.size - 1));
    EXPECT_EQ(lines[5], "JumpToTrack: No track " + std::to_string(c.named) + " in this album");
    EXPECT_EQ(TrackNum, c.from - 1);
    EXPECT_EQ(Playing, PLAYING);
    EXPECT_TRUE(recorder::Calls().empty());
    EXPECT_TRUE(AllColour(screen, WholeScreen, Grey));
  }
}


// ---- A player that moves on by itself (mpv) ----

class GaplessSequencerTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    StartAlbum(1);  // album 0: three tracks
    recorder::SetType(PLAYER_TYPE_MPV);
  }
  // The player raised PLAYBACK_NEXT and the main loop shows it.
  std::vector<std::string> MoveOn() {
    event_cb(PLAYER_EVENT_PLAYBACK_NEXT, nullptr);
    return Logged([&] { ActOnPlayerEvents(TrackList, player); });
  }
};

TEST_F(GaplessSequencerTest, StartingATrackQueuesTheAlbumsNextOne) {
  PlayAlbum(TrackList, library->albums[0], 1, player, false);
  EXPECT_EQ(recorder::Calls(), Joined(LoadAndStart(library->tracks[0][0]), QueueAfter(library->tracks[0][1])));
}

TEST_F(GaplessSequencerTest, MovingOnShowsTheQueuedTrackWithoutLoadingIt) {
  PlayAlbum(TrackList, library->albums[0], 1, player, false);
  recorder::Reset();
  recorder::SetType(PLAYER_TYPE_MPV);
  auto lines = MoveOn();
  EXPECT_EQ(TrackNum, 1);
  EXPECT_EQ(Playing, PLAYING);
  EXPECT_FLOAT_EQ(TrackLength, 1);
  EXPECT_EQ(recorder::Calls(), QueueAfter(library->tracks[0][2])) << "no load, no start: only the next queued";
  EXPECT_EQ(lines, (std::vector<std::string>{"NextTrack: Moved on to 1", "Set TrackLength: 1"}));

  // The queued track plays at its own gain, handed over with it.
  TrackList[2].loudness.albumgain = -4.5;
  recorder::Reset();
  recorder::SetType(PLAYER_TYPE_MPV);
  JumpToTrack(TrackList, player, 2);
  Calls queued = QueueAfter(library->tracks[0][2]);
  queued[0] = "player_set_gain -4.500000";
  EXPECT_EQ(recorder::Calls(), Joined(LoadAndStart(library->tracks[0][1]), queued));

  // The last track: nothing to queue; its end moves to the next album as with MPlayer.
  recorder::Reset();
  recorder::SetType(PLAYER_TYPE_MPV);
  MoveOn();
  EXPECT_EQ(TrackNum, 2);
  EXPECT_TRUE(recorder::Calls().empty());
  FinishTrack();
  EXPECT_EQ(AlbumPlaying, 2u);
  EXPECT_EQ(TrackNum, 0);
  EXPECT_EQ(recorder::Calls(), Joined(LoadAndStart(library->tracks[1][0]), QueueAfter(library->tracks[1][1])));
}

// Every jump loads its track and queues the one after it, if the album has one.
TEST_F(GaplessSequencerTest, EveryJumpRequeues) {
  struct Case {
    const char* what;
    std::function<void()> jump;
    int track;
  };
  const Case cases[] = {
      {"digit 3", [this] { JumpToTrack(TrackList, player, 3); }, 2},
      {"digit 2", [this] { JumpToTrack(TrackList, player, 2); }, 1},
      {"previous", [this] { PreviousTrack(TrackList, player); }, 0},
      {"next", [this] { PressNext(); }, 1},
  };
  PlayAlbum(TrackList, library->albums[0], 1, player, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder::Reset();
    recorder::SetType(PLAYER_TYPE_MPV);
    c.jump();
    ASSERT_EQ(TrackNum, c.track);
    Calls expected = LoadAndStart(library->tracks[0][c.track]);
    if (c.track < 2) expected = Joined(expected, QueueAfter(library->tracks[0][c.track + 1]));
    EXPECT_EQ(recorder::Calls(), expected);
  }
}

// A move raised before a jump was made belongs to the track the jump replaced.
TEST_F(GaplessSequencerTest, AJumpForgetsAMoveNotShownYet) {
  PlayAlbum(TrackList, library->albums[0], 1, player, false);
  event_cb(PLAYER_EVENT_PLAYBACK_NEXT, nullptr);
  JumpToTrack(TrackList, player, 3);
  recorder::Reset();
  ActOnPlayerEvents(TrackList, player);
  EXPECT_EQ(TrackNum, 2);
  EXPECT_TRUE(recorder::Calls().empty());
}

}  // namespace
