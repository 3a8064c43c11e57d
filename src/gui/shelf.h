// A shelf of pictures under a byte budget, least recently used out first, each
// kept with the stamp of the file it came from. Not thread-safe: its owner
// holds a lock around every call.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <iterator>
#include <list>
#include <map>

#include "host/filestamp.h"

inline size_t PixelBytes(const SDL_Surface* pic) { return static_cast<size_t>(pic->h) * pic->pitch; }

template <typename Key>
class Shelf {
 public:
  explicit Shelf(size_t budget) : budget_(budget) {}
  // What a program left on a shelf goes with it; the player itself clears the
  // cache before SDL_Quit. The pictures are software surfaces: freeing them needs no video.
  ~Shelf() { EvictTo(0); }
  Shelf(const Shelf&) = delete;
  Shelf& operator=(const Shelf&) = delete;

  // The picture kept under `key` while its file still has `stamp` (null: the file
  // is gone), made the most recent; a stale picture is dropped. The shelf keeps it.
  // `whole` tells whether it was put as the whole picture (not reduced).
  SDL_Surface* Find(const Key& key, const FileStamp* stamp, bool* whole = nullptr) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    auto it = found->second;
    if (!stamp || !SameStamp(it->stamp, *stamp)) {
      Drop(it);
      return nullptr;
    }
    items_.splice(items_.begin(), items_, it);
    if (whole) *whole = it->whole;
    return it->pic;
  }

  bool Fits(size_t bytes) const { return bytes <= budget_; }

  // Takes `pic` and returns true, or leaves it to the caller when it is larger
  // than the whole budget.
  bool Put(const Key& key, const FileStamp& stamp, SDL_Surface* pic, bool whole = true) {
    const size_t bytes = PixelBytes(pic);
    if (!Fits(bytes)) return false;
    auto old = index_.find(key);
    if (old != index_.end()) Drop(old->second);
    EvictTo(budget_ - bytes);
    items_.push_front(Item{key, stamp, pic, bytes, whole});
    index_[key] = items_.begin();
    bytes_ += bytes;
    return true;
  }

  void SetBudget(size_t bytes) {
    budget_ = bytes;
    EvictTo(bytes);
  }
  void EvictTo(size_t bytes) {
    while (bytes_ > bytes && !items_.empty()) Drop(std::prev(items_.end()));
  }
  size_t Budget() const { return budget_; }
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return items_.size(); }

 private:
  struct Item {
    Key key;
    FileStamp stamp;
    SDL_Surface* pic;
    size_t bytes;
    bool whole;
  };
  using Items = std::list<Item>;  // most recently used first

  void Drop(typename Items::iterator it) {
    bytes_ -= it->bytes;
    SDL_FreeSurface(it->pic);
    index_.erase(it->key);
    items_.erase(it);
  }

  Items items_;
  std::map<Key, typename Items::iterator> index_;
  size_t budget_;
  size_t bytes_ = 0;
};
