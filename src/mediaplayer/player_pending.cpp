/*
 * Links an empty player_uninit that gives way to a strong definition.
 */
#include "player.h"
#define PENDING __attribute__((weak))
extern "C" {
PENDING void player_uninit(player_t*) {}
}
