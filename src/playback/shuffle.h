// Album shuffle: what follows an album's end (or a skip) is drawn from a shuffled deck over the whole
// library, so that no album comes again before every album has played. The deck is kept in deck.conf
// between runs, only while shuffling is on.
#pragma once

#include <chrono>
#include <random>
#include <string>

// Whether albums are shuffled (the settings' choice).
bool ShufflingAlbums();

// The strip position of the next album: the next of the deck that is still in the music folder and is
// not `playing` (a strip position); a new round is shuffled when the deck runs out.
long DrawAlbum(long playing);
// An album that starts playing, drawn or chosen, has had its turn in this round.
void AlbumDealt(const std::string& album);

// Called once per main-loop pass: deck.conf written when due.
void KeepShuffleDeck(std::chrono::steady_clock::time_point now);
std::chrono::steady_clock::time_point NextShuffleDeckDue();
// At exit: deck.conf written when it changed.
void SaveShuffleDeck();
// Forgets the deck held (a new run, or a test), and shuffles with `random` from now on.
void ResetShuffleDeck(std::mt19937::result_type seed = std::random_device{}());
