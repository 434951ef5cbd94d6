/*
 * Wraps SQLite's default VFS so that chosen operations can be made to fail. The constructor copies
 * the real VFS, swaps in its own entry points and registers the copy as the default; Open then
 * places a real file behind each wrapper, and later calls are forwarded through the method table.
 * Calls that can fail read one process-wide fault first, so Set also affects files that are
 * already open. The real VFS, its copy and the fault are shared statics, so only one FaultyDisk
 * may be alive at a time.
 */
#include "support/faulty_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace brawlnova::testing {

namespace {

// Atomic, because a test may change the fault on one thread while SQLite does its I/O on another.
std::atomic<FaultyDisk::Fault> current{FaultyDisk::Fault::None};
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// Our file: the real file's state lives right after it.
struct File {
  // Must stay the first member: SQLite only knows a sqlite3_file*, and Of casts that pointer
  // straight back to File.
  sqlite3_file base;
  sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods* Real(sqlite3_file* f) { return Of(f)->inner()->pMethods; }

// SQLITE_OK is 0, so Write's `if (int rc = ...)` returns early only when a fault is set.
int WriteFault() {
  switch (current.load()) {
    case FaultyDisk::Fault::Full: return SQLITE_FULL;
    case FaultyDisk::Fault::IoError: return SQLITE_IOERR_WRITE;
    default: return SQLITE_OK;
  }
}

int Close(sqlite3_file* f) { return Real(f)->xClose(Of(f)->inner()); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->xRead(Of(f)->inner(), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (int rc = WriteFault()) return rc;
  return Real(f)->xWrite(Of(f)->inner(), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Full does not stop a truncate; only IoError does.
  if (current.load() == FaultyDisk::Fault::IoError) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->xTruncate(Of(f)->inner(), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (current.load() == FaultyDisk::Fault::IoError) return SQLITE_IOERR_FSYNC;
  return Real(f)->xSync(Of(f)->inner(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->xFileSize(Of(f)->inner(), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->xLock(Of(f)->inner(), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->xUnlock(Of(f)->inner(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->xCheckReservedLock(Of(f)->inner(), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->xFileControl(Of(f)->inner(), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->xSectorSize(Of(f)->inner()); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->xDeviceCharacteristics(Of(f)->inner()); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (current.load() == FaultyDisk::Fault::IoError) return SQLITE_IOERR_SHMMAP;
  return Real(f)->xShmMap(Of(f)->inner(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->xShmLock(Of(f)->inner(), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->xShmBarrier(Of(f)->inner()); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->xShmUnmap(Of(f)->inner(), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->xFetch(Of(f)->inner(), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->xUnfetch(Of(f)->inner(), offset, page); }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods kMethods = {3,        Close,         Read,        Write,      Truncate, Sync,
                                     FileSize, Lock,          Unlock,      CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap,    Fetch,       Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = Of(f);
  // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so the pointer
  // stays null until the real open has succeeded.
  file->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
  if (rc == SQLITE_OK && file->inner()->pMethods) file->base.pMethods = &kMethods;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }

}  // namespace

FaultyDisk::FaultyDisk() {
  real = sqlite3_vfs_find(nullptr);
  faulty = *real;
  faulty.iVersion = 1;  // the calls past version 1 are not needed by the game
  // SQLite allocates this many bytes per open file. With an 8-byte File and a real VFS asking for
  // 120, it reserves 128, and inner() points at byte 8.
  faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  faulty.zName = "brawlnova-faulty-disk";
  faulty.pNext = nullptr;
  faulty.xOpen = Open;
  faulty.xDelete = Delete;
  faulty.xAccess = Access;
  faulty.xFullPathname = FullPathname;
  current = Fault::None;
  // The 1 makes this the default VFS, so databases opened later without a VFS name go through it;
  // those already open keep the real one.
  sqlite3_vfs_register(&faulty, 1);
}

FaultyDisk::~FaultyDisk() {
  current = Fault::None;
  sqlite3_vfs_unregister(&faulty);
  // Registering the real VFS again makes it the default explicitly, as SQLite picks an arbitrary
  // one once the default is unregistered.
  sqlite3_vfs_register(real, 1);
}

void FaultyDisk::Set(Fault fault) { current = fault; }

}  // namespace brawlnova::testing
