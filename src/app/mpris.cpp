// MPRIS 2 over sd-bus. The connection is used from the main thread only: the main loop waits on its
// descriptor and dispatches; property getters read the program's state when asked, and method calls
// become actions for Perform.
#include "app/mpris.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/commands.h"
#include "host/log.h"
#include "host/runtimefolder.h"
#include "library/desktopart.h"
#include "host/utf8.h"
#include "library/coverart.h"
#include "library/trackfile.h"
#include "playback/progress.h"
#include "playback/shuffle.h"
#include "playback/volume.h"

namespace {

// The object path, the two interface names and the "org.mpris.MediaPlayer2." prefix of the bus
// name are fixed by MPRIS; clients find players by that prefix.
const char* const ObjectPath = "/org/mpris/MediaPlayer2";
const char* const RootInterface = "org.mpris.MediaPlayer2";
const char* const PlayerInterface = "org.mpris.MediaPlayer2.Player";
const char* const BusName = "org.mpris.MediaPlayer2.ondrel";
// The path MPRIS reserves for "no track"; TrackId gives it when nothing is loaded.
const char* const NoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
const char* const DesktopEntry = "org.ondrel.Ondrel";  // the installed desktop file, without ".desktop"
// Bounds one MprisDispatch, so that a client sending without pause cannot keep the main loop from
// its other work; the rest waits for the next pass.
const int MessagesPerDispatch = 64;
const int64_t MicrosPerSecond = 1000000;

// The Can* properties, one bit each, so a change among them is one comparison.
enum enumcan { CAN_PLAY = 1, CAN_PAUSE = 2, CAN_SEEK = 4, CAN_NEXT = 8, CAN_PREVIOUS = 16 };

// What the desktop was last told, to announce only what changed.
struct mprisshownstruct {
  // Points at one of StatusName's literals, so the struct can be copied and kept freely.
  const char* status = "";
  // Album, track and the number of tracks together stand for the Metadata property: a difference
  // in one of them announces it.
  unsigned album = 0;
  int track = -1;
  size_t tracks = 0;
  unsigned can = 0;
  // SeekCount as last seen; a difference makes MprisPublish send Seeked.
  unsigned seeks = 0;
  int volume = -1;
  bool shuffle = false;
};

struct mprisstruct {
  // Null while there is no connection. The functions the main loop calls test it, so the program
  // runs on without a session bus.
  sd_bus* bus = nullptr;
  std::string name;  // the bus name asked for last
  mprisshownstruct shown;
};
// One connection for the program, without a lock: it belongs to the main thread.
mprisstruct mpris;

// ---------------------------------------------------------------- state ----

const trackstruct* CurrentTrack(const mainstruct& m) {
  // The result points into m.TrackList and holds only until that list changes. The handlers below
  // are done with it before they call Perform, which may load another album.
  if (TrackNum < 0 || TrackNum >= static_cast<int>(m.TrackList.size())) return nullptr;
  return &m.TrackList[TrackNum];
}

const char* StatusName() {
  switch (Playing.load()) {
    // A finished track still counts as playing, since MainLoopPass goes straight on to the next
    // one.
    case PLAYING: case TRACKFINISHED: return "Playing";
    case PAUSED: case NOOUTPUT: return "Paused";  // waiting for the sound output: nothing sounds
    default: return "Stopped";
  }
}

// True for a paused track as well: what counts is that the player holds a track with a position. A
// track waiting for its output is not included, so PlayPause sends it COMMAND_PLAY, not the
// toggle.
bool Sounding() { return Playing == PLAYING || Playing == PAUSED; }

// Play needs no loaded track as long as there are albums. Next is offered on the last track too,
// Previous not on the first. With track 0 of known length playing the result is 1 + 2 + 4 + 8 =
// 15; on track 1 it is 31.
unsigned Can(const mainstruct& m) {
  const trackstruct* track = CurrentTrack(m);
  unsigned can = 0;
  if (track || AlbumCount > 0) can |= CAN_PLAY;
  if (track) can |= CAN_PAUSE | CAN_NEXT;
  if (track && TrackNum > 0) can |= CAN_PREVIOUS;
  if (track && track->length > 0 && Sounding()) can |= CAN_SEEK;
  return can;
}

// The track's length as the media controls give it: a cue sheet's track to the millisecond, a whole
// file in the whole seconds the program counts it in.
int64_t LengthMicros(const trackstruct& track) {
  // A cue track of 215500 ms gives 215500000, a whole file of 215 s gives 215000000. The 64-bit
  // constant matters: an hour is 3600000000 microseconds, more than 32 signed bits hold.
  return track.cuesplit ? track.lengthms * 1000 : track.length * MicrosPerSecond;
}

std::string TrackId(const mainstruct& m) {
  if (!CurrentTrack(m)) return NoTrack;
  // The album is part of the id, so track 0 of album 4 and track 0 of album 5 differ, and
  // OnSetPosition can tell a request meant for an earlier track.
  return "/org/ondrel/Ondrel/album/" + std::to_string(AlbumPlaying) + "/track/" + std::to_string(TrackNum);
}

int64_t PositionMicros(const mainstruct& m) {
  // A track waiting for its sound output stands where it was held.
  if (!CurrentTrack(m) || !(Sounding() || Playing == NOOUTPUT)) return 0;
  const int ms = PlayerPosition(m.player);
  // Widened before the multiplication: as a 32-bit int the product would overflow after about 36
  // minutes. Zero or a negative answer from the player counts as the start.
  return ms > 0 ? int64_t{ms} * 1000 : 0;
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "Music/A/01.flac" gives "Music/A"; a bare file name gives the current folder.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// ----------------------------------------------------------- properties ----

mainstruct& Main(void* userdata) { return *static_cast<mainstruct*>(userdata); }

int GetMetadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
  const mainstruct& m = Main(userdata);
  const trackstruct* track = CurrentTrack(m);
  // An sd-bus getter writes its value into the reply and returns a negative errno on failure. Each
  // step runs only if the one before succeeded, so the first error is the one returned.
  int r = sd_bus_message_open_container(reply, 'a', "{sv}");
  // Sent even with nothing loaded; the map then holds this one entry.
  if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", TrackId(m).c_str());
  if (r >= 0 && track) {
    // The album's cover picture file, or the picture inside its tracks written out as one.
    const std::string cover = DesktopCoverFile(Folder(track->path));
    // D-Bus strings must be valid UTF-8, hence BusText around the tags; FileUrl gives plain ASCII
    // by itself. The temporary strings live until the call returns, and the message has its own
    // copies by then. The 1 before the artist is the number of elements in the "as" array.
    r = sd_bus_message_append(reply, "{sv}{sv}{sv}{sv}{sv}", "mpris:length", "x", LengthMicros(*track),
                              "xesam:title", "s", BusText(ShownTitle(*track)).c_str(), "xesam:album", "s",
                              BusText(ShownAlbum(*track)).c_str(), "xesam:artist", "as", 1,
                              BusText(ShownArtist(*track)).c_str(), "xesam:url", "s", FileUrl(track->path).c_str());
    // Track number and cover are left out when unknown, not sent as 0 or as an empty text.
    if (r >= 0 && track->track > 0) r = sd_bus_message_append(reply, "{sv}", "xesam:trackNumber", "i", track->track);
    if (r >= 0 && !cover.empty()) r = sd_bus_message_append(reply, "{sv}", "mpris:artUrl", "s", FileUrl(cover).c_str());
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

int GetStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", StatusName());
}

int GetPosition(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                sd_bus_error*) {
  return sd_bus_message_append(reply, "x", PositionMicros(Main(userdata)));
}

int GetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "d", Volume / 100.0);
}

// The desktop's level, 0.0 ... 1.0, as the nearest of the program's 0 ... 100 (held to that range).
int SetVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
              sd_bus_error* error) {
  double level = 0;
  const int r = sd_bus_message_read(value, "d", &level);
  if (r < 0) return r;
  // Tested before the clamp, which would let a NaN through to lround, whose result is then
  // unspecified.
  if (std::isnan(level)) return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "The volume is not a number");
  // 0.354 becomes 35, 1.5 becomes 100 and -0.2 becomes 0.
  const int target = static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * 100));
  Log("MPRIS: Volume ", target);
  // A level that rounds to the present volume, such as a slider repeating what it was told, makes
  // no action.
  if (target != Volume) Perform(Main(userdata), action{COMMAND_VOLUME_TO, target, FROM_DESKTOP});
  return 0;
}

int GetShuffle(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "b", static_cast<int>(ShufflingAlbums()));
}

// Album shuffle on or off; a value of another type is refused by the read, with an error for the client.
int SetShuffle(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
               sd_bus_error*) {
  // An int, not a bool: sd-bus stores a "b" value as an int and would write past a smaller
  // variable.
  int on = 0;
  const int r = sd_bus_message_read(value, "b", &on);
  if (r < 0) return r;
  Log("MPRIS: Shuffle ", on ? "on" : "off");
  Perform(Main(userdata), action{COMMAND_SHUFFLE_TO, on ? 1 : 0, FROM_DESKTOP});
  return 0;
}

int GetRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  // Serves Rate, MinimumRate and MaximumRate alike, which tells clients that the speed is fixed.
  return sd_bus_message_append(reply, "d", 1.0);
}

// One getter for every Can* property: the bit is found by the property's name.
int GetCan(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata,
           sd_bus_error*) {
  // A property bound to GetCan in PlayerVtable needs its row here, or it reads as true whatever
  // the state.
  static const struct { const char* name; unsigned bit; } bits[] = {
      {"CanPlay", CAN_PLAY}, {"CanPause", CAN_PAUSE}, {"CanSeek", CAN_SEEK},
      {"CanGoNext", CAN_NEXT}, {"CanGoPrevious", CAN_PREVIOUS}};
  int value = 1;  // CanControl
  for (const auto& b : bits) {
    if (std::strcmp(property, b.name) == 0) value = (Can(Main(userdata)) & b.bit) != 0;
  }
  return sd_bus_message_append(reply, "b", value);
}

int GetTrue(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 1);
}

int GetFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "b", 0);
}

int GetIdentity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "Ondrel");
}

int GetDesktopEntry(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", DesktopEntry);
}

int GetNoStrings(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  // The 0 is the count of array elements: an empty list, in keeping with OnOpenUri, which takes no
  // address.
  return sd_bus_message_append(reply, "as", 0);
}

// -------------------------------------------------------------- methods ----

// Carries out one request as the action a key or a button makes; a request that does not fit the
// state (nothing to pause, no track to seek in) is answered and ignored.
int Carry(sd_bus_message* call, void* userdata, enumcommand command, int value = 0) {
  // The action is carried out before the reply goes, and FROM_DESKTOP marks where it came from.
  if (command != COMMAND_NONE) Perform(Main(userdata), action{command, value, FROM_DESKTOP});
  return sd_bus_reply_method_return(call, "");
}

// Serves the methods without arguments of both interfaces, told apart by the member name. Whatever
// the state does not allow leaves COMMAND_NONE, which Carry still answers, so no client is left
// waiting.
int OnRequest(sd_bus_message* call, void* userdata, sd_bus_error*) {
  const mainstruct& m = Main(userdata);
  const std::string member = sd_bus_message_get_member(call);
  Log("MPRIS: ", member);
  const bool loaded = CurrentTrack(m) != nullptr;
  const unsigned can = Can(m);
  enumcommand command = COMMAND_NONE;
  if (member == "Play") {
    // Play during play does nothing.
    if (Playing != PLAYING && (can & CAN_PLAY)) command = COMMAND_PLAY;
  } else if (member == "Pause") {
    // The command is a toggle, so the state is tested here: a Pause sent to a paused player would
    // otherwise start it again.
    if (Playing == PLAYING) command = COMMAND_PAUSE_TOGGLE;
  } else if (member == "PlayPause") {
    command = Sounding() ? COMMAND_PAUSE_TOGGLE : (can & CAN_PLAY) ? COMMAND_PLAY : COMMAND_NONE;
  } else if (member == "Stop") {
    if (loaded && Playing != STOPPED) command = COMMAND_STOP;
  } else if (member == "Next") {
    if (can & CAN_NEXT) command = COMMAND_NEXT;
  } else if (member == "Previous") {
    if (can & CAN_PREVIOUS) command = COMMAND_PREVIOUS;
  } else if (member == "Quit") {
    command = COMMAND_QUIT;
  }
  return Carry(call, userdata, command);
}

// A move to a position in microseconds of the current track: before its start means its start, past
// its end means the next track (as MPRIS asks).
int SeekWithin(sd_bus_message* call, void* userdata, int64_t target) {
  const trackstruct* track = CurrentTrack(Main(userdata));
  const int64_t length = track ? LengthMicros(*track) : 0;
  // A target exactly at the end is still a seek; one microsecond more means the next track.
  if (target > length) return Carry(call, userdata, COMMAND_NEXT);
  // The command takes whole seconds and the fraction is dropped: 75900000 becomes 75, -5000000
  // becomes 0.
  return Carry(call, userdata, COMMAND_SEEK_TO, static_cast<int>(std::max<int64_t>(0, target) / MicrosPerSecond));
}

// The offset is relative to the present position. At 190 s in a track of 200 s, +20 s gives 210 s
// and so the next track; at 10 s, -15 s gives -5 s and so the start.
int OnSeek(sd_bus_message* call, void* userdata, sd_bus_error*) {
  int64_t offset = 0;
  const int r = sd_bus_message_read(call, "x", &offset);
  if (r < 0) return r;
  Log("MPRIS: Seek ", offset);
  const mainstruct& m = Main(userdata);
  // CAN_SEEK is set only with a current track, so the dereference below relies on this test.
  if (!(Can(m) & CAN_SEEK)) return Carry(call, userdata, COMMAND_NONE);
  // An offset beyond the track's length either way lands outside it; no sum can overflow then.
  const int64_t length = LengthMicros(*CurrentTrack(m));
  // One past the end is enough for SeekWithin to choose the next track.
  if (offset > length) return SeekWithin(call, userdata, length + 1);
  if (offset < -length) return SeekWithin(call, userdata, 0);
  return SeekWithin(call, userdata, PositionMicros(m) + offset);
}

int OnSetPosition(sd_bus_message* call, void* userdata, sd_bus_error*) {
  // Points into the message, so it holds only while the call is being handled.
  const char* trackid = nullptr;
  int64_t position = 0;
  const int r = sd_bus_message_read(call, "ox", &trackid, &position);
  if (r < 0) return r;
  Log("MPRIS: SetPosition ", position);
  const mainstruct& m = Main(userdata);
  // May be null. The condition below tests CAN_SEEK first, which is set only with a track, so
  // *track is not reached without one.
  const trackstruct* track = CurrentTrack(m);
  // A stale track id, or a position outside the track, is ignored.
  if (!(Can(m) & CAN_SEEK) || TrackId(m) != trackid || position < 0 || position > LengthMicros(*track)) {
    return Carry(call, userdata, COMMAND_NONE);
  }
  return Carry(call, userdata, COMMAND_SEEK_TO, static_cast<int>(position / MicrosPerSecond));
}

int OnOpenUri(sd_bus_message* call, void*, sd_bus_error* error) {
  Log("MPRIS: OpenUri");
  (void)call;
  // The returned negative value makes sd-bus answer with this error in place of a reply.
  return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "Ondrel plays the albums of its music folder only");
}

// Raising the window is not something SDL 1.2 can do; CanRaise says so.
int OnRaise(sd_bus_message* call, void*, sd_bus_error*) {
  Log("MPRIS: Raise");
  return sd_bus_reply_method_return(call, "");
}

// Promises clients a PropertiesChanged signal for each new value, so they may keep the old one
// until then. A property given this flag needs its comparison in Changed.
const unsigned Changes = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;

// The 0 after each getter is an offset added to the userdata pointer, so the getters receive the
// mainstruct given in Offer. CONST properties must not change while the connection lasts, as
// clients may keep them.
const sd_bus_vtable RootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", OnRaise, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", GetFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Identity", "s", GetIdentity, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("DesktopEntry", "s", GetDesktopEntry, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", GetNoStrings, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// Position carries no change flag, as MPRIS wants it: clients count on from the last position by
// themselves, and Seeked corrects them after a jump.
const sd_bus_vtable PlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", OnRequest, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", OnSeek, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", OnSetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", OnOpenUri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", GetStatus, 0, Changes),
    SD_BUS_PROPERTY("Rate", "d", GetRate, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MinimumRate", "d", GetRate, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", GetRate, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Metadata", "a{sv}", GetMetadata, 0, Changes),
    SD_BUS_PROPERTY("Position", "x", GetPosition, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", GetVolume, SetVolume, 0, Changes | SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_WRITABLE_PROPERTY("Shuffle", "b", GetShuffle, SetShuffle, 0, Changes | SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanGoNext", "b", GetCan, 0, Changes),
    SD_BUS_PROPERTY("CanGoPrevious", "b", GetCan, 0, Changes),
    SD_BUS_PROPERTY("CanPlay", "b", GetCan, 0, Changes),
    SD_BUS_PROPERTY("CanPause", "b", GetCan, 0, Changes),
    SD_BUS_PROPERTY("CanSeek", "b", GetCan, 0, Changes),
    SD_BUS_PROPERTY("CanControl", "b", GetTrue, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// ------------------------------------------------------------ connection ----

void Close(const char* why, int error) {
  // Takes a positive errno, so callers negate sd-bus's result.
  Log("MPRIS: ", why, " (", std::strerror(error), "), desktop media controls are off");
  // The call returns null, which switches off the other functions here through their tests of
  // mpris.bus.
  mpris.bus = sd_bus_flush_close_unref(mpris.bus);
}

// Declared ahead because OnNameReply and RequestName call each other.
int RequestName(const std::string& name);

// The bus answers a name request with an error or a code: 1 when the name is ours now, 3 when
// another holds it (then this player goes by its process id).
int OnNameReply(sd_bus_message* reply, void*, sd_bus_error*) {
  const sd_bus_error* error = sd_bus_message_get_error(reply);
  uint32_t code = 0;
  // The code stays 0 when the answer cannot be read, and the last branch then logs it as "answer
  // 0".
  if (!error && sd_bus_message_read(reply, "u", &code) >= 0 && code == 1) {
    Log("MPRIS: Offered on the session bus as ", mpris.name);
  } else if (!error && code == 3 && mpris.name == BusName) {
    // With process id 4242 the second name ends in "ondrel.instance4242". The test of mpris.name
    // above allows this once: a refusal of the second name ends in the log line.
    RequestName(std::string(BusName) + ".instance" + std::to_string(getpid()));
  } else {
    Log("MPRIS: The bus name ", mpris.name, " was refused: ",
        error ? (error->message ? error->message : error->name) : "answer " + std::to_string(code));
  }
  return 0;
}

int RequestName(const std::string& name) {
  // Set before the request, because OnNameReply reads it to know which name was answered.
  mpris.name = name;
  // The start-up does not wait for the bus: the answer comes later through MprisDispatch. With
  // flags 0 sd-bus neither queues for a held name nor takes it over.
  return sd_bus_request_name_async(mpris.bus, nullptr, name.c_str(), 0, OnNameReply, nullptr);
}

int Offer(mainstruct& m) {
  // sd-bus keeps the pointers to the tables and to m, so both must outlive the connection. The
  // objects come before the name, so a client that sees the name appear finds them in place.
  int r = sd_bus_add_object_vtable(mpris.bus, nullptr, ObjectPath, RootInterface, RootVtable, &m);
  if (r >= 0) r = sd_bus_add_object_vtable(mpris.bus, nullptr, ObjectPath, PlayerInterface, PlayerVtable, &m);
  if (r >= 0) r = RequestName(BusName);
  return r;
}

// Takes the values Changed compares; a field added to mprisshownstruct has to be filled in here
// and compared there.
mprisshownstruct Now(const mainstruct& m) {
  mprisshownstruct now;
  now.status = StatusName();
  now.album = AlbumPlaying;
  now.track = TrackNum;
  now.tracks = m.TrackList.size();
  now.can = Can(m);
  now.seeks = SeekCount;
  now.volume = Volume;
  now.shuffle = ShufflingAlbums();
  return now;
}

// The names of the properties whose values differ between what was shown and what is now.
std::vector<const char*> Changed(const mprisshownstruct& shown, const mprisshownstruct& now) {
  std::vector<const char*> names;
  if (std::strcmp(shown.status, now.status) != 0) names.push_back("PlaybackStatus");
  if (shown.album != now.album || shown.track != now.track || shown.tracks != now.tracks) {
    names.push_back("Metadata");
  }
  if (shown.volume != now.volume) names.push_back("Volume");
  if (shown.shuffle != now.shuffle) names.push_back("Shuffle");
  // The bits that differ: 15 before and 31 now leave 16, so CanGoPrevious alone is named.
  const unsigned flipped = shown.can ^ now.can;
  if (flipped & CAN_PLAY) names.push_back("CanPlay");
  if (flipped & CAN_PAUSE) names.push_back("CanPause");
  if (flipped & CAN_SEEK) names.push_back("CanSeek");
  if (flipped & CAN_NEXT) names.push_back("CanGoNext");
  if (flipped & CAN_PREVIOUS) names.push_back("CanGoPrevious");
  return names;
}

}  // namespace

// ---------------------------------------------------------------- public ----

void MprisStart(mainstruct& m) {
  int r = sd_bus_open_user(&mpris.bus);
  if (r < 0) {
    mpris.bus = nullptr;
    // sd-bus returns a negative errno, strerror wants it positive. A missing bus is no failure of
    // the program, which goes on without the controls.
    Log("MPRIS: No session bus (", std::strerror(-r), "), desktop media controls are off");
    return;
  }
  r = Offer(m);
  if (r < 0) {
    Close("Could not offer the player on the session bus", -r);
    return;
  }
  // The state at the start counts as told, so the first MprisPublish announces only what has
  // changed since.
  mpris.shown = Now(m);
}

void MprisStop() {
  // Also right after Close or a failed start: sd-bus accepts a null connection and returns null.
  mpris.bus = sd_bus_flush_close_unref(mpris.bus);
  // The covers written out for the desktop go with the player that offered them.
  RemoveRuntimeFolder();
}

// poll passes over a descriptor of -1.
int MprisFd() { return mpris.bus ? sd_bus_get_fd(mpris.bus) : -1; }

short MprisEvents() {
  const int events = mpris.bus ? sd_bus_get_events(mpris.bus) : 0;
  // An error from sd-bus is negative and becomes "no events", since its bits would mean nothing to
  // poll.
  return events > 0 ? static_cast<short>(events) : 0;
}

int MprisTimeout() {
  uint64_t until = UINT64_MAX;
  // sd-bus gives a point in time, not a span, in microseconds of CLOCK_MONOTONIC; UINT64_MAX means
  // that nothing is due.
  if (!mpris.bus || sd_bus_get_timeout(mpris.bus, &until) < 0 || until == UINT64_MAX) return -1;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t nowMicros = static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
  // Tested before the subtraction, which is unsigned and would wrap to a huge wait.
  if (until <= nowMicros) return 0;
  // Rounded up, so 1500 microseconds become 2 ms. Rounded down, the last fraction of a millisecond
  // would be a wait of 0, repeated until the time came.
  const uint64_t ms = (until - nowMicros + 999) / 1000;
  // The cap keeps the value within an int; waking early only means asking again.
  return ms > 60000 ? 60000 : static_cast<int>(ms);
}

void MprisDispatch(mainstruct&) {
  // sd_bus_process handles at most one message a call and returns 0 when nothing is left, hence
  // the loop. The getters, setters and methods above run inside it.
  for (int i = 0; mpris.bus && i < MessagesPerDispatch; ++i) {
    const int r = sd_bus_process(mpris.bus, nullptr);
    if (r < 0) Close("The session bus connection was lost", -r);
    if (r <= 0) break;
  }
}

void MprisPublish(mainstruct& m) {
  // Runs near the end of each MainLoopPass, so several changes within one pass go out as a single
  // signal.
  if (!mpris.bus) return;
  const mprisshownstruct now = Now(m);
  std::vector<const char*> names = Changed(mpris.shown, now);
  const bool seeked = now.seeks != mpris.shown.seeks;
  // Replaced before the signals go out, so a change is announced once whether or not sending
  // works.
  mpris.shown = now;
  if (!names.empty()) {
    // The list must end in a null pointer. It holds names alone: sd-bus asks the getters in
    // PlayerVtable for the values.
    names.push_back(nullptr);
    sd_bus_emit_properties_changed_strv(mpris.bus, ObjectPath, PlayerInterface, const_cast<char**>(names.data()));
  }
  // Sent after the property changes, with the position read at this moment.
  if (seeked) sd_bus_emit_signal(mpris.bus, ObjectPath, PlayerInterface, "Seeked", "x", PositionMicros(m));
}

std::string BusText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Step step = Utf8At(text, i);
    if (step.valid) {
      out.append(text, i, step.length);
      i += step.length;
      continue;
    }
    // A byte that is not part of valid UTF-8 is read as Latin-1 and written as the two bytes of
    // that character: 0xE9 becomes 0xC3 0xA9. The text stays readable, and sd-bus does not refuse
    // the message.
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string FileUrl(const std::string& path) {
  std::string absolute = path;
  if (path.empty() || path[0] != '/') {
    // With a null buffer getcwd allocates the result, which is freed below; if it fails, the path
    // is taken from the root.
    char* here = getcwd(nullptr, 0);
    absolute = std::string(here ? here : "") + "/" + path;
    std::free(here);
  }
  static const char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, because a negative char from 0x80 up would give hex a negative index.
  for (unsigned char c : absolute) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      // High half first: a space, 0x20, becomes %20. Bytes of UTF-8 characters are escaped one by
      // one, so the address is ASCII whatever the file name holds.
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}
