#pragma once

namespace brawlnova::testing {

// Makes every SQLite file in the process fail as a sick disk would, while it is
// alive: it installs itself as the default VFS, forwarding to the real one.
class FaultyDisk {
 public:
  enum class Fault {
    None,
    Full,     // writes fail with "database or disk is full"
    IoError,  // writes, syncs and the shared-memory index fail with "disk I/O error"
  };

  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  void Set(Fault fault);
};

}  // namespace brawlnova::testing
