#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace brawlnova {

// Writes a temporary file beside `path` under a name of its own (PATH.tmp.XXXXXX),
// syncs it, then renames it over `path` and syncs the folder, so a crash leaves
// either the old file or the new one. False with a reason on any failure, the
// old file untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Removes the temporaries a killed writer left beside `path`.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace brawlnova
