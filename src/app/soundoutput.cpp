/*
 * Compares the setting with exact, case-sensitive words, so "Digital" matches none and changes
 * neither output nor label.
 */
#include "app/soundoutput.h"

void ChooseSoundOutput(const std::string& audio, player_ao_t& ao, std::string& aotext) {
  if (audio == "default") {
    ao = PLAYER_AO_AUTO;
    aotext = "default";
  }
  if (audio == "digital") {
    ao = PLAYER_AO_SPDIF;
    aotext = "digital";
  }
  if (audio == "bluetooth") {
    ao = PLAYER_AO_BLUETOOTH;
    aotext = "bluetooth";
  }
}
