#include "app/state.h"

#include "app/helpscreen.h"
#include "gui/redraw.h"
#include "host/settings.h"
#include "screens/paint.h"

void ResetGlobalState() {
  ClearStrip();
  ResetPlayState();
  activescreen = MAIN_SCREEN;
  CoverSlots.clear();
  confprefix.clear();
  cmdresult.clear();
  settings = settingsstruct();
  TickedOutput.clear();
  TakeRedraws();
}
