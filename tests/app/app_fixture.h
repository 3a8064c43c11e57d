// A headless program state for the handler tests: dummy video, the real button lists,
// a scratch settings folder and a DirList of named albums.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/state.h"
#include "screens/layout.h"
#include "testsupport.h"

class AppTest : public ::testing::Test {
 protected:
  ScratchDir settings;
  mainstruct m;

  void SetUp() override {
    ResetGlobalState();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(TTF_Init(), 0);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 0);
    ASSERT_NE(screen, nullptr);
    confprefix = settings.path + "/";
    StartLogCapture();
    BuildLists(m.CheckboxList, m.PlayList, m.CoverList, m.ButtonList, m.NavList, m.ProgressList);
    StopLogCapture();
  }

  void TearDown() override {
    TTF_Quit();
    SDL_Quit();
    screen = nullptr;
    backgnd = backgnd2 = icon = nullptr;
    font = nullptr;
    ResetGlobalState();
  }

  // DirList as start-up leaves it for these album folders below MusicDir.
  void UseAlbums(const std::string& musicdir, const std::vector<std::string>& names) {
    m.MusicDir = musicdir;
    std::vector<std::string> albums;
    for (const std::string& n : names) albums.push_back(musicdir + "/" + n);
    SetStripAlbums(albums);
  }

  // Brings the play state to status through the commands, as a user would: an album of one generated
  // track in the music folder music, played as the centred album, then paused or stopped.
  void BringPlayStateTo(enumPlayStatus status, const ScratchDir& music) {
    const std::string track = music / "Band/Album/01.mp3";
    if (!FileExists(track)) MakeTrack(track, "First", "Band", "Album", "1");
    UseAlbums(music.path, {"Band/Album"});
    StartLogCapture();
    Perform(m, {COMMAND_PLAY_CENTRED, 0, FROM_KEY});
    if (status == PAUSED) Perform(m, {COMMAND_PAUSE_TOGGLE, 0, FROM_DESKTOP});
    if (status == STOPPED) Perform(m, {COMMAND_STOP, 0, FROM_DESKTOP});
    StopLogCapture();
    ASSERT_EQ(Playing, status);
  }

  void UseAlbumCount(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Album" + std::to_string(i));
    UseAlbums("/music", names);
  }
};
