// A headless program state for the handler tests: dummy video, the real button lists,
// a scratch settings folder and a DirList of named albums.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state.h"
#include "screens/layout.h"
#include "testsupport.h"

class AppTest : public ::testing::Test {
 protected:
  ScratchDir settings;
  mainstruct m;

  void SetUp() override {
    ResetGlobalState();
    ASSERT_NE(OpenTestWindow(), nullptr);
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
    DirList.assign(3, "stub");
    for (const std::string& n : names) DirList.push_back(musicdir + "/" + n);
    AlbumCount = static_cast<int>(names.size());
    DirList.insert(DirList.end(), 3, "stub");
    listsize = static_cast<unsigned int>(DirList.size());
  }

  void UseAlbumCount(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Album" + std::to_string(i));
    UseAlbums("/music", names);
  }
};
