#include "playback/state.h"

std::atomic<enumPlayStatus> Playing{STOPPED};
std::atomic<int> TracksMovedOn{0};
int TrackNum = 0;
float TrackLength = 0;
unsigned int TrackPosition = 0;
unsigned int AlbumPlaying = 0;
int ResumeSeconds = 0;
int timeposdelay = 0;
std::string NowPlayingCover;
