// What a left click (or a tap) on a button does: the button hit names an action, logged in the
// words of the click.
#include "app/clicks.h"

#include "host/log.h"

namespace {

// The lists in the order they are asked: on the help screen its own buttons come before the hidden
// bar's click area, which reaches into the OK button.
enumbuttonaction HitTest(mainstruct& m, int x, int y) {
  const enumbuttonaction buttonaction =
      ButtonAt(activescreen, m.CheckboxList, m.PlayList, m.CoverList, m.ButtonList,
               m.NavList, m.ProgressList, x, y);
  if (buttonaction == ACTIONNONE) Log("ButtonEvent: ", 0);
  return buttonaction;
}

// The button's action with the line a click on it logs first (none where the command logs its own).
struct clickbinding {
  enumcommand command;
  const char* line;
};

clickbinding Binding(enumbuttonaction buttonaction) {
  switch (buttonaction) {
    case ACTIONEJECT: return {COMMAND_QUIT, "action: EJECT"};
    case ACTIONSTOP: return {COMMAND_STOP, "action: STOP"};
    case ACTIONPAUSE: return {COMMAND_PAUSE_TOGGLE, nullptr};
    case ACTIONPLAY: return {COMMAND_PLAY, nullptr};
    case ACTIONPREVIOUS: return {COMMAND_PREVIOUS, "action: PREVIOUS"};
    case ACTIONNEXT: return {COMMAND_NEXT, "action: NEXT"};
    case ACTIONLEFT: return {COMMAND_STRIP_LEFT, "action: LEFTALBUM"};
    case ACTIONRIGHT: return {COMMAND_STRIP_RIGHT, "action: RIGHTALBUM"};
    case ACTIONMINIMISE: return {COMMAND_MINIMISE, nullptr};
    case ACTIONHELP: return {COMMAND_OPEN_HELP, nullptr};
    case ACTIONPROGRESS: return {COMMAND_SEEK_CLICK, nullptr};
    case ACTIONCOVER1: case ACTIONCOVER2: case ACTIONCOVER3: case ACTIONCOVER4:
    case ACTIONCOVER5: case ACTIONCOVER6: case ACTIONCOVER7:
      return {COMMAND_PLAY_SLOT, "action: COVERCLICK"};
    case ACTIONCHECK1: return {COMMAND_LEAVE_HELP, nullptr};
    case ACTIONCHECKDEFAULT: case ACTIONCHECKSPDIF: case ACTIONCHECKBLUETOOTH:
      return {COMMAND_SOUND_OUTPUT, nullptr};
    case ACTIONPLAYERMPLAYER: case ACTIONPLAYERMPV: return {COMMAND_PLAYER, nullptr};
    case ACTIONALBUMSTARTBEGINNING: case ACTIONALBUMSTARTLASTPLACE: return {COMMAND_ALBUM_START, nullptr};
    case ACTIONORDERPATH: case ACTIONORDERADDED: return {COMMAND_ALBUM_ORDER, nullptr};
    case BROWSER1: return {COMMAND_WEB_PAGE, nullptr};
    case ACTIONNONE: case ACTIONPLAYING: break;
  }
  return {COMMAND_NONE, "action: UNKNOWN"};
}

int ActionValue(enumbuttonaction buttonaction, int x) {
  if (buttonaction >= ACTIONCOVER1 && buttonaction <= ACTIONCOVER7) return buttonaction - ACTIONCOVER1;
  if (buttonaction >= ACTIONCHECKDEFAULT && buttonaction <= ACTIONCHECKBLUETOOTH) {
    return buttonaction - ACTIONCHECKDEFAULT;
  }
  if (buttonaction == ACTIONPLAYERMPLAYER) return PLAYER_TYPE_MPLAYER;
  if (buttonaction == ACTIONPLAYERMPV) return PLAYER_TYPE_MPV;
  if (buttonaction == ACTIONALBUMSTARTLASTPLACE) return 1;
  if (buttonaction == ACTIONORDERADDED) return 1;
  return buttonaction == ACTIONPROGRESS ? x : 0;
}

}  // namespace

action ClickAction(mainstruct& m, int x, int y) {
  const enumbuttonaction buttonaction = HitTest(m, x, y);
  const clickbinding binding = Binding(buttonaction);
  if (binding.line) Log(binding.line);
  return {binding.command, ActionValue(buttonaction, x), FROM_CLICK};
}

void HandleClick(mainstruct& m, int x, int y) { Perform(m, ClickAction(m, x, y)); }
