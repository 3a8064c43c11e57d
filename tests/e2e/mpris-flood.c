/* A hostile MPRIS client: mpris-flood BUS-NAME COUNT sends COUNT calls to the player at once, without
 * waiting for any answer, then collects the answers. The calls cycle through: a read of Position, Seek
 * with a string where a number belongs, SetPosition with a track id that was never current, a method
 * the player does not have, a read of Metadata, and a write of a read-only property. Prints
 * "answers=A errors=E" and ends with 0 when every call was answered within 60 seconds. */
#include <stdio.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>
#include <time.h>

static int answers = 0;
static int errors = 0;

static int OnAnswer(sd_bus_message *reply, void *userdata, sd_bus_error *error) {
  (void)userdata;
  (void)error;
  ++answers;
  if (sd_bus_message_is_method_error(reply, NULL)) ++errors;
  return 0;
}

static int Send(sd_bus *bus, const char *name, int kind) {
  const char *path = "/org/mpris/MediaPlayer2";
  const char *player = "org.mpris.MediaPlayer2.Player";
  const char *properties = "org.freedesktop.DBus.Properties";
  switch (kind) {
    case 0: return sd_bus_call_method_async(bus, NULL, name, path, properties, "Get", OnAnswer, NULL, "ss", player, "Position");
    case 1: return sd_bus_call_method_async(bus, NULL, name, path, player, "Seek", OnAnswer, NULL, "s", "far");
    case 2: return sd_bus_call_method_async(bus, NULL, name, path, player, "SetPosition", OnAnswer, NULL, "ox",
                                            "/org/ondrel/Ondrel/album/999/track/999", (int64_t)1000000);
    case 3: return sd_bus_call_method_async(bus, NULL, name, path, player, "Explode", OnAnswer, NULL, "");
    case 4: return sd_bus_call_method_async(bus, NULL, name, path, properties, "Get", OnAnswer, NULL, "ss", player, "Metadata");
    default: return sd_bus_call_method_async(bus, NULL, name, path, properties, "Set", OnAnswer, NULL, "ssv", player,
                                             "PlaybackStatus", "s", "Playing");
  }
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mpris-flood BUS-NAME COUNT\n");
    return 2;
  }
  int count = atoi(argv[2]);
  sd_bus *bus = NULL;
  if (sd_bus_open_user(&bus) < 0) {
    fprintf(stderr, "mpris-flood: no session bus\n");
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    int r = Send(bus, argv[1], i % 6);
    if (r < 0) {
      fprintf(stderr, "mpris-flood: call %d could not be sent (%d)\n", i, r);
      return 1;
    }
  }
  time_t deadline = time(NULL) + 60;
  while (answers < count && time(NULL) < deadline) {
    int r = sd_bus_process(bus, NULL);
    if (r < 0) {
      fprintf(stderr, "mpris-flood: connection lost (%d)\n", r);
      return 1;
    }
    if (r == 0) sd_bus_wait(bus, 1000000);
  }
  printf("answers=%d errors=%d\n", answers, errors);
  sd_bus_flush_close_unref(bus);
  return answers == count ? 0 : 1;
}
