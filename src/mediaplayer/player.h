/*
 * Ondrel's player layer: plays local audio files through one MPlayer
 * child process driven in slave mode, or through libmpv in this process
 * (PLAYER_TYPE_MPV), which plays a queued next track without a gap. A small
 * C-style interface with no dependency on the rest of the program.
 *
 * Threads: every call is made from one controlling thread. The layer reads
 * MPlayer's output on a thread of its own and calls the event callback
 * from there (never from inside a call, and never after player_uninit).
 * The callback runs under a lock that player_playback_start,
 * player_playback_stop and player_uninit take: it must not call the layer,
 * and once one of those calls has returned, no event of the track it
 * replaced or stopped is raised any more. MPlayer never outlives the
 * program, however it ends: the kernel ends MPlayer with the layer's own
 * thread that started and watches it.
 *
 * Events: PLAYBACK_START when a track begins to sound, PLAYBACK_STOP when a
 * stop ended it, PLAYBACK_FINISHED once when it reached its end. A track
 * MPlayer cannot play, and one cut off by MPlayer's death, finish too, so an
 * album never stalls; a stopped or replaced track never does.
 * PLAYBACK_NEXT when the back end moved on by itself to the track queued
 * after the current one (see player_mrl_append): it stands for the current
 * track's PLAYBACK_FINISHED, and the queued track is the current one from
 * then on (a PLAYBACK_START of its own follows once it sounds; a queued
 * track that cannot be played then finishes like any other). MPlayer never
 * raises it.
 *
 * PLAYBACK_OUTPUT_LOST when the sound output failed under the current
 * track (a sound server that went away, a headset that dropped) or does not
 * open for it: that is no fault of the file, so the track does not finish.
 * It is held at its position (player_get_time_pos answers it, a seek moves
 * it) while the layer opens the output again about every second, and
 * PLAYBACK_OUTPUT_BACK follows when it sounds again from there. A stop or a
 * new track ends the wait; a new track whose output does not open is held
 * at its start the same way. With mpv a paused track stays paused through
 * the wait, and one resumed while the output is still away is reported lost
 * again. MPlayer notices a lost output while it plays (its output stalls).
 *
 * If MPlayer dies, every call stays harmless and the next
 * player_playback_start starts a fresh MPlayer. Nothing here raises SIGPIPE.
 */
#ifndef ONDREL_MEDIAPLAYER_PLAYER_H
#define ONDREL_MEDIAPLAYER_PLAYER_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct player_s player_t;
typedef struct mrl_s mrl_t;

typedef enum player_type {
  PLAYER_TYPE_MPLAYER = 1,
  PLAYER_TYPE_MPV = 2
} player_type_t;

/* Sound outputs. AUTO leaves the choice to the player and its configuration
 * (~/.mplayer/config, ~/.config/mpv/mpv.conf); the named ALSA devices fall
 * back to that choice when missing. */
typedef enum player_ao {
  PLAYER_AO_NULL = 0,
  PLAYER_AO_AUTO = 1,
  PLAYER_AO_SPDIF = 4,
  PLAYER_AO_BLUETOOTH = 5
} player_ao_t;

typedef enum player_vo {
  PLAYER_VO_NULL = 0
} player_vo_t;

typedef enum player_verbosity_level {
  PLAYER_MSG_NONE = 0,
  PLAYER_MSG_ERROR = 2,
  PLAYER_MSG_WARNING = 3,
  PLAYER_MSG_INFO = 4
} player_verbosity_level_t;

typedef enum player_event {
  PLAYER_EVENT_UNKNOWN = 0,
  PLAYER_EVENT_PLAYBACK_START = 1,
  PLAYER_EVENT_PLAYBACK_STOP = 2,
  PLAYER_EVENT_PLAYBACK_FINISHED = 3,
  PLAYER_EVENT_PLAYBACK_NEXT = 4,
  PLAYER_EVENT_OUTPUT_LOST = 5,
  PLAYER_EVENT_OUTPUT_BACK = 6
} player_event_t;

typedef enum mrl_resource {
  MRL_RESOURCE_UNKNOWN = 0,
  MRL_RESOURCE_FILE = 2
} mrl_resource_t;

/* Arguments of a local file resource. mrl_new takes ownership of the
 * record and of location (both allocated with malloc/calloc/strdup) when it
 * returns a resource; on a null result they stay the caller's. */
typedef struct mrl_resource_local_args {
  char *location;
  int playlist;
} mrl_resource_local_args_t;

typedef enum player_mrl_add {
  PLAYER_MRL_ADD_NOW = 0,
  PLAYER_MRL_ADD_QUEUE = 1
} player_mrl_add_t;

typedef enum player_pb_seek {
  PLAYER_PB_SEEK_RELATIVE = 0,
  PLAYER_PB_SEEK_ABSOLUTE = 1
} player_pb_seek_t;

typedef int (*player_event_cb_t)(player_event_t e, void *data);

/* Starts MPlayer (slave, idle, null video). Null when it cannot be started
 * or does not answer within a few seconds. PLAYER_TYPE_MPV starts libmpv
 * (gapless audio, the user's ~/.config/mpv/mpv.conf applied) and falls back
 * to MPlayer when libmpv cannot start: player_get_type tells which plays. */
player_t *player_init(player_type_t type, player_ao_t ao, player_vo_t vo,
                      player_verbosity_level_t verbosity, unsigned long winid,
                      player_event_cb_t event_cb);
/* The back end that plays: PLAYER_TYPE_MPLAYER for a null player. */
player_type_t player_get_type(player_t *player);
/* Ends MPlayer (quit, then kill), joins the reader thread, frees everything.
 * Accepts null. */
void player_uninit(player_t *player);

/* A resource for the play list; null when the arguments are unusable (no
 * path, or a path that cannot be passed to MPlayer safely). */
mrl_t *mrl_new(player_t *player, mrl_resource_t res, void *args);

/* Empties the play list and frees its resources. */
void player_mrl_remove_all(player_t *player);
/* Puts a resource of this player into the play list, which then owns it:
 * QUEUE at the end, NOW at the front, playing it at once. A resource that
 * is listed already is left alone. While a track plays, the entry right
 * after it (queued then, or when the track starts) is handed to the back
 * end in advance, to follow without a gap; after PLAYBACK_NEXT the finished
 * entry has left the list, so the next one to queue is appended then. */
void player_mrl_append(player_t *player, mrl_t *mrl, player_mrl_add_t when);

/* Plays the first resource of the play list from its start, replacing
 * whatever plays (also a paused track). Nothing without a resource. */
void player_playback_start(player_t *player);
void player_playback_stop(player_t *player);
/* Toggles: pauses a playing track, resumes a paused one. No effect when no
 * track plays. */
void player_playback_pause(player_t *player);
/* Whole seconds: from the track's start (ABSOLUTE) or from the position
 * (RELATIVE). A paused track stays paused and moves when resumed. */
void player_playback_seek(player_t *player, int value, player_pb_seek_t seek);
/* To a millisecond from the track's start, for a place that is not a whole
 * second (a track that starts inside its file). Otherwise as an ABSOLUTE
 * player_playback_seek. */
void player_playback_seek_ms(player_t *player, int ms);
/* The listening level, 0 (silent) ... 100 (the tracks as they are), held to
 * that range. It applies at once and holds across tracks and across a
 * restart of MPlayer. */
void player_set_volume(player_t *player, int volume);
/* A gain in dB (ReplayGain) for the resources put into the play list from
 * now on (player_mrl_append), each played at its own; 0 plays them
 * unchanged. Held to -30 ... +12 dB; not a number counts as 0. */
void player_set_gain(player_t *player, double db);

/* Play position of the current track in milliseconds: 0 after a stop and
 * until a track sounds, the last position once it has ended. Never blocks
 * longer than about 200 ms and never changes the pause state. */
int player_get_time_pos(player_t *player);

#ifdef __cplusplus
}
#endif

#endif
