/*
 * Feeds single key presses to HandleKey and checks what the player did about them. The evidence
 * comes from the captured log, from globals such as AlbumSelected, Playing and Volume, and from
 * ondrel.conf on disk. HandleKey works on state that outlives a press, so several tests chain
 * presses, and loops put back whatever the previous round changed. A log capture is started before
 * a press and stopped before its lines are read.
 */
#include "app/keys.h"

#include "app_fixture.h"
#include "library/covers.h"
#include "gui/redraw.h"
#include "host/settings.h"
#include "playback/changes.h"
#include "playback/volume.h"

#include <chrono>

using KeysTest = AppTest;

TEST_F(KeysTest, LettersAndDigitsWithFewAlbums) {
  UseAlbumCount(5);
  StartLogCapture();
  HandleKey(m, SDLK_a);
  std::vector<std::string> letter = LogLines(StopLogCapture());
  // Five albums are below the limit of eight for key search, so the letter is refused and then
  // also reported as unhandled.
  EXPECT_EQ(letter, (std::vector<std::string>{"Key Search Disabled: Less than 8 Albums", "Unhandled Key Event"}));
  EXPECT_EQ(AlbumSelected, 1u);

  StartLogCapture();
  HandleKey(m, SDLK_3);
  std::vector<std::string> digit = LogLines(StopLogCapture());
  // Guards the indexing below. The last line is compared with TrackNum as it stands after the
  // press, so the check holds whichever track number the digit leaves behind.
  ASSERT_GE(digit.size(), 3u);
  EXPECT_EQ(digit[0], "Key Search Disabled: Less than 8 Albums");
  EXPECT_EQ(digit[1], "Key In-Range: 3");
  EXPECT_EQ(digit.back(), "New TrackNum:" + std::to_string(TrackNum));
}

TEST_F(KeysTest, UnboundKeysWithManyAlbumsAreOnlyReported) {
  UseAlbumCount(20);
  // SDL gives the keypad 3 a key code of its own, different from SDLK_3, so it must not act as a
  // digit.
  for (SDLKey key : {SDLK_F1, SDLK_KP3, SDLK_INSERT}) {
    StartLogCapture();
    HandleKey(m, key);
    EXPECT_EQ(StopLogCapture(), "Unhandled Key Event\n") << key;
  }
  EXPECT_EQ(AlbumSelected, 1u);
  EXPECT_EQ(m.running, 1);
}

TEST_F(KeysTest, EscapeAndLeftAltQuit) {
  for (SDLKey key : {SDLK_ESCAPE, SDLK_LALT}) {
    // Set again for each key: the first one leaves it at 0, and the second would then pass without
    // doing anything.
    m.running = 1;
    HandleKey(m, key);
    EXPECT_EQ(m.running, 0) << key;
  }
}

TEST_F(KeysTest, ReturnPlaysTheCentredAlbumWithItsCover) {
  ScratchDir music;
  MakeTrack(music / "Band/Album/01.mp3", "First", "Band", "Album", "1");
  ASSERT_EQ(std::system(("convert -size 8x8 xc:red '" + (music / "Band/Album/cover.png") + "'").c_str()), 0);
  UseAlbums(music.path, {"Band/Album"});
  StartLogCapture();
  // Loads the covers before Return is pressed. The now-playing picture, PlayList[0].imageup, is
  // then expected to be the album's own cover.png.
  LoadCoverList(CoverSlots, DirList, 1);
  HandleKey(m, SDLK_RETURN);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(m.PlayList[0].imageup, music / "Band/Album/cover.png");
  EXPECT_NE(FindLine(lines, "PlayAlbum: AlbumPlaying=1 | AlbumPath=" + music.path + "/Band/Album"), -1);
  EXPECT_NE(FindLine(lines, "PlayAlbum: Playing album from start"), -1);
  ASSERT_EQ(m.TrackList.size(), 1u);
  EXPECT_EQ(m.TrackList[0].title, "First");
  EXPECT_EQ(Playing, PLAYING);
}

TEST_F(KeysTest, SpaceTogglesPauseOnlyWhilePlayingOrPaused) {
  ScratchDir music;
  MakeTrack(music / "Band/Album/01.mp3", "First", "Band", "Album", "1");
  UseAlbums(music.path, {"Band/Album"});
  StartLogCapture();
  // Nothing has been played yet, so Space must neither log a line nor leave STOPPED.
  HandleKey(m, SDLK_SPACE);
  EXPECT_EQ(StopLogCapture(), "");
  EXPECT_EQ(Playing, STOPPED);
  StartLogCapture();
  HandleKey(m, SDLK_RETURN);
  StopLogCapture();
  ASSERT_EQ(Playing, PLAYING);
  StartLogCapture();
  HandleKey(m, SDLK_SPACE);
  // One capture spans both presses, so the state between them is saved here and checked after the
  // log.
  const enumPlayStatus paused = Playing;
  HandleKey(m, SDLK_SPACE);
  std::vector<std::string> lines = LogLines(StopLogCapture());
  EXPECT_EQ(lines, (std::vector<std::string>{"pause", "un-pause"}));
  EXPECT_EQ(paused, PAUSED);
  EXPECT_EQ(Playing, PLAYING);
}

// + (also = and keypad plus) and - (also keypad minus) step the volume by 5 within 0 ... 100; each
// change is kept as a volume line after the three settings, and the level shows for two seconds.
TEST_F(KeysTest, VolumeKeysStepKeepAndShowTheLevel) {
  ::settings.touchscreen = "no";
  ::settings.musicdir = "/m";
  ::settings.audio = "digital";
  struct Step {
    SDLKey key;
    // The steps build on one another from a level of 100: 95, 90, 95, 100. The last plus would
    // give 105 and is held at 100.
    int level;
  } steps[] = {{SDLK_MINUS, 95}, {SDLK_KP_MINUS, 90}, {SDLK_PLUS, 95}, {SDLK_EQUALS, 100}, {SDLK_KP_PLUS, 100}};
  for (const Step& s : steps) {
    StartLogCapture();
    HandleKey(m, s.key);
    const std::vector<std::string> lines = LogLines(StopLogCapture());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Volume: " + std::to_string(s.level)) << s.key;
    EXPECT_EQ(Volume, s.level) << s.key;
    EXPECT_EQ(ReadTextFile(settings / "ondrel.conf"),
              "touchscreen=no\nmusicdir=/m\naudio=digital\nvolume=" + std::to_string(s.level) + "\n");
  }
  // 25 steps of 5 make 125, more than the whole range, so the level has to stop at 0 on the way.
  for (int i = 0; i < 25; ++i) HandleKey(m, SDLK_MINUS);
  EXPECT_EQ(Volume, 0);
  // Taken after the last press, so the two seconds began no later than this moment, and 2100 ms on
  // they must be over.
  const auto now = std::chrono::steady_clock::now();
  EXPECT_TRUE(VolumeOnShow(now));
  EXPECT_FALSE(VolumeOnShow(now + std::chrono::milliseconds(2100)));
  // Empties the changes gathered by the presses above; otherwise they would mix with the one that
  // the expiry reports. The second expiry, at 2200 ms, finds nothing on show and must report
  // nothing.
  TakePlayChanges();
  ExpireVolumeShow(now + std::chrono::milliseconds(2100));
  EXPECT_EQ(TakePlayChanges(), static_cast<unsigned>(PLAYCHANGE_VOLUME));
  ExpireVolumeShow(now + std::chrono::milliseconds(2200));
  EXPECT_EQ(TakePlayChanges(), 0u);
}

// + at 100 and - at 0 change nothing: the level shows, and the settings file is not written (a
// write would drop the line the program does not know, and give a file without one a volume line).
TEST_F(KeysTest, VolumeKeysAtTheEndsShowTheLevelAndWriteNothing) {
  struct Case {
    int level;
    SDLKey key;
    const char* file;
  } cases[] = {{100, SDLK_PLUS, "touchscreen=no\nmusicdir=/m\naudio=default\nmine=1\n"},
               {0, SDLK_MINUS, "touchscreen=no\nmusicdir=/m\naudio=default\nvolume=0\nmine=1\n"}};
  for (const Case& c : cases) {
    WriteTextFile(settings / "ondrel.conf", c.file);
    ASSERT_TRUE(ReadSettings());
    // Set directly because the first file has no volume line to take a level from.
    Volume = c.level;
    // The level shown by the previous case may still be up. A time three seconds ahead is past its
    // two seconds, so a level on show at the end of this round comes from this round's key.
    ExpireVolumeShow(std::chrono::steady_clock::now() + std::chrono::seconds(3));
    ASSERT_FALSE(VolumeOnShow(std::chrono::steady_clock::now()));
    StartLogCapture();
    HandleKey(m, c.key);
    EXPECT_EQ(LogLines(StopLogCapture()), std::vector<std::string>{"Volume: " + std::to_string(c.level)});
    EXPECT_EQ(Volume, c.level);
    EXPECT_EQ(ReadTextFile(settings / "ondrel.conf"), c.file) << c.level;
    EXPECT_TRUE(VolumeOnShow(std::chrono::steady_clock::now())) << c.level;
  }
}
