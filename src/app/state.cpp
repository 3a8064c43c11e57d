/*
 * Resets the globals one by one, by direct assignment or through calls into other modules; no
 * mainstruct is touched, so whoever owns one resets it separately.
 */
#include "app/state.h"

#include "app/helpscreen.h"
#include "gui/redraw.h"
#include "host/settings.h"
#include "library/striporder.h"
#include "screens/paint.h"
#include "playback/progress.h"
#include "playback/resumepoint.h"
#include "playback/volume.h"
#include "screens/helpscreen.h"

void ResetGlobalState() {
  ClearStrip();
  SetAlbumOrder(ORDER_PATH);
  ResetPlayState();
  activescreen = MAIN_SCREEN;
  CoverSlots.clear();
  confprefix.clear();
  cmdresult.clear();
  settings = settingsstruct();
  TickedOutput.clear();
  TickedPlayer.clear();
  TakeRedraws();
}
