// The key table: game buttons of the handheld and the desktop keyboard alike, each bound to an action.
#include "app/keys.h"

#include "host/log.h"
#include "screens/keychoice.h"

namespace {

// Letters search the strip, digits jump to a track.
action OtherKey(int asckey) {
  // Logged for whatever key gets this far, digits too. With 7 albums or fewer a letter falls
  // through to the unhandled line below.
  if (AlbumCount <= 7) Log("Key Search Disabled: Less than 8 Albums");
  // SDL's key codes for letters and digits are their ASCII codes, so ranges work; the letter
  // travels on as its code, 97 for 'a'.
  if (asckey >= 'a' && asckey <= 'z' && AlbumCount >= 8) return {COMMAND_LETTER, asckey};
  if (asckey >= '0' && asckey <= '9') {
    // The code of '7' is 55 and that of '0' is 48, which gives 7.
    const int digit = asckey - '0';
    Log("Key In-Range: ", digit);
    return {COMMAND_JUMP, digit};
  }
  Log("Unhandled Key Event");
  return {};
}

}  // namespace

action KeyAction(SDLKey key) {
  switch (key) {
    case SDLK_RETURN: case SDLK_LCTRL: return {COMMAND_PLAY_CENTRED};
    case SDLK_ESCAPE: case SDLK_LALT: return {COMMAND_QUIT};
    case SDLK_SPACE: return {COMMAND_PAUSE_TOGGLE};
    case SDLK_UP: case SDLK_PAGEDOWN: case SDLK_RSHIFT: case SDLK_LSHIFT: return {COMMAND_PREVIOUS};
    case SDLK_DOWN: case SDLK_PAGEUP: case SDLK_RCTRL: return {COMMAND_NEXT};
    case SDLK_RIGHT: return {COMMAND_STRIP_RIGHT};
    case SDLK_LEFT: return {COMMAND_STRIP_LEFT};
    case SDLK_HOME: return {COMMAND_STRIP_FIRST};
    case SDLK_END: return {COMMAND_STRIP_LAST};
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return {COMMAND_VOLUME_UP};
    case SDLK_MINUS: case SDLK_KP_MINUS: return {COMMAND_VOLUME_DOWN};
    case SDLK_TAB: return {COMMAND_SHUFFLE_TOGGLE};
    case SDLK_PERIOD: return {COMMAND_NEXT_ALBUM};
    default:
      // Tested before OtherKey, so this key wins over a letter search or a track jump on the same
      // key, but loses to the cases above.
      if (key == SleepTimerKey) return {COMMAND_SLEEP_TIMER};
      return OtherKey(static_cast<int>(key));
  }
}

void HandleKey(mainstruct& m, SDLKey key) { Perform(m, KeyAction(key)); }
