// The key table: game buttons of the handheld and the desktop keyboard alike.
#include "app/keys.h"

#include "app/actions.h"
#include "app/strip.h"
#include "host/log.h"
#include "playback/sequencer.h"

namespace {

void PlayCentredAlbum(mainstruct& m) {
  ShowNowPlayingCover(m, 3);
  PlayAlbum(m.TrackList, DirList[AlbumSelected + 2], static_cast<int>(AlbumSelected), m.player, false);
}

// Letters search the strip, digits jump to a track.
void OtherKey(mainstruct& m, int asckey) {
  if (AlbumCount <= 7) Log("Key Search Disabled: Less than 8 Albums");
  if (asckey >= 97 && asckey <= 122 && AlbumCount >= 8) {
    LetterSearch(m, asckey);
  } else if (asckey >= 48 && asckey <= 57) {
    int digit = asckey - 48;
    Log("Key In-Range: ", digit);
    JumpToTrack(m.TrackList, m.player, digit);
    Log("New TrackNum:", TrackNum);
  } else {
    Log("Unhandled Key Event");
  }
}

}  // namespace

void HandleKey(mainstruct& m, SDLKey key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_LCTRL:
      PlayCentredAlbum(m);
      break;
    case SDLK_ESCAPE:
    case SDLK_LALT:
      m.running = 0;
      break;
    case SDLK_SPACE:
      PauseToggle(m, "pause", "un-pause");
      break;
    case SDLK_UP:
    case SDLK_PAGEDOWN:
    case SDLK_RSHIFT:
    case SDLK_LSHIFT:
      PreviousTrack(m.TrackList, m.player);
      break;
    case SDLK_DOWN:
    case SDLK_PAGEUP:
    case SDLK_RCTRL:
      NextTrack(m.TrackList, m.player, m.CoverList, m.PlayList);
      break;
    case SDLK_RIGHT:
      StepRight(m);
      break;
    case SDLK_LEFT:
      StepLeft(m);
      break;
    case SDLK_HOME:
      StripFirst(m);
      break;
    case SDLK_END:
      StripLast(m);
      break;
    default:
      OtherKey(m, static_cast<int>(key));
      break;
  }
}
