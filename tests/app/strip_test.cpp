/*
 * Moves the cover strip by steps, by jumps to its ends and by letter, and checks where
 * AlbumSelected comes to rest. Positions count from 1 to AlbumCount. The moves act on the album
 * list set by UseAlbums or UseAlbumCount, so that call comes first, and AlbumSelected carries over
 * from one move to the next unless a test sets it. Log lines show whether the covers were
 * reloaded, while the last two tests look at the arrows' status and at the pixels on the screen.
 */
#include "app/commands.h"
#include "app/strip.h"

#include "app_fixture.h"
#include "host/log.h"
#include "screens/paint.h"

using StripTest = AppTest;

TEST_F(StripTest, StepsStayWithinTheAlbums) {
  struct Case {
    int albums;
    unsigned int from;
    bool right;
    unsigned int to;
  } cases[] = {
      {1, 1, false, 1}, {1, 1, true, 1},   {20, 1, false, 1}, {20, 20, true, 20},
      {20, 19, true, 20}, {20, 2, false, 1}, {8, 4, true, 5},   {8, 8, true, 8},
  };
  for (const Case& c : cases) {
    UseAlbumCount(c.albums);
    AlbumSelected = c.from;
    StartLogCapture();
    c.right ? StepRight(m) : StepLeft(m);
    std::string log = StopLogCapture();
    EXPECT_EQ(AlbumSelected, c.to) << c.albums << " albums from " << c.from;
    // The cover loader's log line stands for a redraw. A step against an end, such as right from
    // 20 of 20, must not cause one.
    bool redrawn = log.find("LoadCoverList:") != std::string::npos;
    EXPECT_EQ(redrawn, c.from != c.to) << c.albums << " albums from " << c.from;
  }
}

TEST_F(StripTest, FirstAndLastShowFullStripsWhenThereAreMoreThanSeven) {
  struct Case {
    int albums;
    unsigned int first;
    unsigned int last;
  } cases[] = {{1, 1, 1}, {7, 1, 7}, {8, 4, 5}, {20, 4, 17}};
  for (const Case& c : cases) {
    UseAlbumCount(c.albums);
    // Starts at 2 where there are enough albums, so that with seven the jump to the first has to
    // move the strip. A single album leaves just position 1.
    AlbumSelected = 2 < c.albums ? 2 : 1;
    StartLogCapture();
    StripFirst(m);
    unsigned int first = AlbumSelected;
    StripLast(m);
    std::vector<std::string> lines = LogLines(StopLogCapture());
    EXPECT_EQ(first, c.first) << c.albums;
    EXPECT_EQ(AlbumSelected, c.last) << c.albums;
    std::string count = " AlbumCount=" + std::to_string(c.albums);
    EXPECT_NE(FindLine(lines, "SDLK_HOME: AlbumSelected=" + std::to_string(c.first) + count), -1);
    EXPECT_NE(FindLine(lines, "SDLK_END: AlbumSelected=" + std::to_string(c.last) + count), -1);
  }
}

TEST_F(StripTest, LetterSearchWalksThroughARunAndStartsOver) {
  UseAlbums("/music", {"Abba", "Beatles", "Blondie", "Bowie", "Cream", "Doors", "Eagles", "Free", "Genesis",
                       "Heart", "Kiss", "Queen"});
  struct Step {
    char key;
    // The search rests one place past its match, at most on the last album. From 3, 'b' finds
    // Blondie, the third album, and rests on 4. From 5 no B is left, so it starts over at Beatles,
    // the second, and rests on 3. 'z' matches nothing and stays, and Queen, the twelfth, is held
    // at 12.
    unsigned int position;
  } steps[] = {{'b', 3}, {'b', 4}, {'b', 5}, {'b', 3}, {'k', 12}, {'a', 2}, {'z', 2}, {'q', 12}};
  for (const Step& s : steps) {
    StartLogCapture();
    LetterSearch(m, s.key);
    std::vector<std::string> lines = LogLines(StopLogCapture());
    EXPECT_EQ(AlbumSelected, s.position) << "key " << s.key;
    // The log gives the key as its character code, so 'b' appears as 98.
    EXPECT_EQ(lines.at(0), "Key In-Range: " + std::to_string(static_cast<int>(s.key)));
    EXPECT_GE(AlbumSelected, 1u);
    EXPECT_LE(AlbumSelected, static_cast<unsigned int>(AlbumCount));
  }
}

TEST_F(StripTest, LetterSearchMatchesEitherCaseAndTheTopFolderBelowTheMusicFolder) {
  UseAlbums("/home/u/Music", {"abba/Gold", "beatles/Abbey Road", "beatles/Help", "Cream/Fresh", "Doors/LA Woman",
                              "Eagles/Hotel", "Free/Fire", "Genesis/Duke", "Queen/Jazz"});
  LetterSearch(m, 'b');
  EXPECT_EQ(AlbumSelected, 3u);
  // The match is the album before the resting place: position 3 means the second album, the first
  // one in the beatles folder.
  EXPECT_EQ(AlbumAt(AlbumSelected - 1), "/home/u/Music/beatles/Abbey Road");
  AlbumSelected = 1;
  LetterSearch(m, 'g');  // matches the top folder Genesis, not the album Gold
  // Genesis is the eighth album, so the search rests on 9. A match on Gold, in the first album,
  // would have given 2.
  EXPECT_EQ(AlbumSelected, 9u);
}

TEST_F(StripTest, LetterSearchNeverLandsOnAStubHoweverShortTheMusicFolder) {
  // Below "/m" the fourth letter of "stub" stands where an album's initial would: no album starts with
  // one of the letters of "stub", so none of them may move the strip.
  for (const char* musicdir : {"/m", "/mu", "/"}) {
    UseAlbums(musicdir, {"Abba", "Cream", "Doors", "Eagles", "Free", "Genesis", "Heart", "Kiss"});
    for (char key : {'s', 't', 'u', 'b'}) {
      // Starting at 2 rather than 1 also exposes a search that falls back to the first album.
      AlbumSelected = 2;
      StartLogCapture();
      LetterSearch(m, key);
      StopLogCapture();
      EXPECT_EQ(AlbumSelected, 2u) << musicdir << " key " << key;
    }
  }
}

TEST_F(StripTest, LetterSearchAlsoSetsTheArrowsForTheNewPosition) {
  UseAlbums("/music", {"Abba", "Beatles", "Blondie", "Bowie", "Cream", "Doors", "Eagles", "Free", "Genesis",
                       "Heart", "Kiss", "Queen"});
  // Sets the arrows for position 1 first, so the status checked after the search has to come from
  // the move itself.
  SetArrows(m.NavList, 1, static_cast<int>(listsize));
  StartLogCapture();
  Perform(m, {COMMAND_LETTER, 'k'});
  StopLogCapture();
  EXPECT_EQ(AlbumSelected, 12u);
  EXPECT_TRUE(m.NavList[0].status);
  EXPECT_FALSE(m.NavList[1].status);
  StartLogCapture();
  // With twelve albums the jump rests on 4, which has albums on both sides, so both arrows are on.
  Perform(m, {COMMAND_STRIP_FIRST});
  StopLogCapture();
  EXPECT_TRUE(m.NavList[0].status);
  EXPECT_TRUE(m.NavList[1].status);
}

// A strip move repaints the main background to wipe the old strip; whatever it does not redraw
// (window buttons, now-playing cover, information area, transport row) must come through unchanged.
TEST_F(StripTest, MovesChangeNothingButTheCoversAndArrows) {
  UseAlbumCount(12);
  AlbumSelected = 5;
  // Collects every second pixel across and down, leaving out those inside a cover's or an arrow's
  // rectangle. The rectangles are read afresh on each call.
  auto outside_strip = [this](std::vector<RGB>& pixels) {
    pixels.clear();
    for (int y = 0; y < SCREEN_HEIGHT; y += 2) {
      for (int x = 0; x < SCREEN_WIDTH; x += 2) {
        bool strip = false;
        for (const auto* list : {&m.CoverList, &m.NavList})
          for (const buttonstruct& b : *list)
            strip = strip || (x >= b.rect.x && x < b.rect.x + b.rect.w && y >= b.rect.y && y < b.rect.y + b.rect.h);
        if (!strip) pixels.push_back(PixelAt(screen, x, y));
      }
    }
  };
  StartLogCapture();
  DrawScreen(MAIN_SCREEN, m.CheckboxList, m.PlayList, m.ButtonList, m.NavList);
  std::vector<RGB> before, after;
  outside_strip(before);
  // Goes from 5 to 6, back to 5 and then to 9, the last position with three albums to its right,
  // so the strip ends on other covers than it began with.
  StepRight(m);
  StepLeft(m);
  StripLast(m);
  StopLogCapture();
  outside_strip(after);
  // The samples are paired by index, which needs both lists to have left out the same pixels.
  ASSERT_EQ(before.size(), after.size());
  size_t changed = 0;
  // Counts the differences, so a failure gives one number instead of a message per pixel.
  for (size_t i = 0; i < before.size(); ++i) changed += !(before[i] == after[i]);
  EXPECT_EQ(changed, 0u);
}
