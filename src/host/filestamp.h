// What tells that a file or folder has changed since it was last looked at.
#pragma once

#include <sys/stat.h>

#include <string>

// A rewrite changes the size or the times, a replacement by rename the inode, a
// chmod the change time; a folder's times change when an entry is added, removed
// or renamed in it. Times carry nanoseconds; a change within one tick of the
// file system's clock (two seconds on FAT) goes unseen until the next one.
struct FileStamp {
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime, ctime;
};

// False when `path` cannot be looked at (stat follows links).
bool StampOf(const std::string& path, FileStamp& stamp);
bool SameStamp(const FileStamp& a, const FileStamp& b);
