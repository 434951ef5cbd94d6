/*
 * Checks the platform basics against the real system: seeded random numbers, the choice of the
 * data folder, text formatting, the data folder's lock, the desktop's link handler and the log
 * file. Most tests work in a temporary folder with real files, links, pipes and permissions. Where
 * a second copy of the game is needed, a forked child holds the lock and is killed and reaped
 * before the folder is expected to be free. Environment variables and immutable flags outlive a
 * single check, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "framework/game.h"
#include "platform/data_folder.h"
#include "platform/links.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/text_format.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

TEST(Random, StaysInRangeCoversItAndRepeatsFromASeed) {
  // Two generators with the same seed are stepped together, one draw each per round, so the first
  // difference between them stops the test.
  Random a(7), b(7);
  std::set<int> seen;
  // With 2000 draws each of the ten values is expected about 200 times, so a value that never
  // turns up means the range is not covered.
  for (int i = 0; i < 2000; ++i) {
    const int value = a.Range(10);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 10);
    ASSERT_EQ(value, b.Range(10));
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(a.Range(1), 0);
  // A range of 0 has no valid value, and the answer is 0 as it is for a range of 1.
  EXPECT_EQ(a.Range(0), 0);
}

// Puts one environment variable back at the end of the scope, also when an ASSERT leaves the test
// early. An unset variable and an empty one are told apart, because ResolveDataFolder is tested
// with both.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    // The value is copied into a string, since the pointer from getenv may no longer be valid
    // after the test calls setenv.
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentGuard() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DataFolder, ExplicitThenXdgThenHome) {
  EnvironmentGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("HOME", "/home/player", 1);
  // An explicit folder is taken as it stands, while the folders found through the environment get
  // a brawlnova folder of their own below them.
  EXPECT_EQ(ResolveDataFolder(std::filesystem::path("/mine")), "/mine");
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/x/data/brawlnova");
  // An empty XDG_DATA_HOME counts as unset and falls through to HOME, so it never gives a path
  // that starts at the root.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/home/player/.local/share/brawlnova");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ResolveDataFolder(std::nullopt), "/home/player/.local/share/brawlnova");
}

TEST(TextFormat, NumbersAndFlagsReadAsTheGameWritesThem) {
  EXPECT_EQ(FormatNumber(52.5), "52.5");
  EXPECT_EQ(FormatNumber(105.0), "105");
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  // The float nearest to 4.3 is about 4.3000002, and these extra digits must not reach the text.
  EXPECT_EQ(FormatNumber(4.3f), "4.3");
  EXPECT_EQ(FormatNumber(-3), "-3");
  EXPECT_STREQ(FormatBool(true), "True");
  EXPECT_STREQ(FormatBool(false), "False");
}

TEST(TextFormat, ReplaceAllReplacesEachMarkOnceLeftToRight) {
  struct Case {
    const char* text;
    const char* what;
    const char* with;
    const char* expected;
  };
  // In "aaaa" the mark "aa" is found twice without overlap, giving "aa"; a second pass over the
  // result would give "a". An empty mark leaves the text as it is, though it could be said to
  // match at every position.
  for (const Case& c : {Case{"Round %round%", "%round%", "3", "Round 3"},
                        Case{"%round%%round% of %round%", "%round%", "12", "1212 of 12"},
                        Case{"no mark", "%round%", "3", "no mark"},
                        Case{"%round%", "%round%", "%round%!", "%round%!"},  // a replacement is not searched again
                        Case{"aaaa", "aa", "a", "aa"},
                        Case{"%round", "%round%", "3", "%round"},
                        Case{"text", "", "x", "text"},
                        Case{"", "%round%", "3", ""}}) {
    EXPECT_EQ(ReplaceAll(c.text, c.what, c.with), c.expected) << c.text << " / " << c.what;
  }
  // A text of 20,000 marks, as a language file may hold.
  std::string marks;
  // Each mark with its space is 8 characters and becomes the 3 of "10 ", so 160,000 characters
  // shrink to 60,000.
  for (int i = 0; i < 20000; ++i) marks += "%round% ";
  const std::string filled = ReplaceAll(marks, "%round%", "10");
  EXPECT_EQ(filled.size(), 20000u * 3);
  EXPECT_EQ(filled.substr(0, 9), "10 10 10 ");
}

// Reads in binary, so the comparisons see the exact bytes. A file that is missing or cannot be
// opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Holds the folder's lock in a child process until the returned pid is killed.
pid_t HoldInAnotherProcess(const std::filesystem::path& folder) {
  // The pipe carries one byte from the child, sent after its attempt to take the lock. The
  // parent's read blocks until then, so callers start with the outcome settled and need no sleep.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    std::string error;
    auto lock = DataFolderLock::Acquire(folder, error);
    const char held = lock ? '1' : '0';
    [[maybe_unused]] const ssize_t n = ::write(ready[1], &held, 1);
    // The child stays here for good, which keeps the lock object alive. Returning would send it
    // back into the test runner, where it would go on with the tests a second time.
    for (;;) ::pause();
  }
  // Starting from '0' makes a failed read count as a lock that is not held.
  char held = '0';
  [[maybe_unused]] const ssize_t n = ::read(ready[0], &held, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return held == '1' ? child : -1;
}

TEST(DataFolderLock, OneHolderAtATimeAndADeadHolderFreesTheFolder) {
  testing::TempFolder folder;
  std::string error;
  auto first = DataFolderLock::Acquire(folder.path(), error);
  ASSERT_TRUE(first) << error;
  // The second attempt comes from the same process and is still refused. Plain POSIX record locks
  // would let it through, because they belong to the process as a whole.
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error));
  EXPECT_EQ(error, "the data folder " + folder.path().string() + " is in use by another copy of the game (process " +
                       std::to_string(::getpid()) + ")");
  // The lock is given up before the fork below, so that the child can take it for itself.
  first.reset();

  const pid_t holder = HoldInAnotherProcess(folder.path());
  ASSERT_GT(holder, 0);
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // waitpid returns once the child has ended and its files are closed, so a single attempt is
  // enough and no retry is needed.
  EXPECT_TRUE(DataFolderLock::Acquire(folder.path(), error)) << "a killed game never locks the player out: " << error;
}

TEST(DataFolderLock, ASecondGameRefusesWithOneLineAndTouchesNothing) {
  testing::TempFolder folder;
  const pid_t holder = HoldInAnotherProcess(folder.path());
  ASSERT_GT(holder, 0);
  auto listing = [&] {
    std::string out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      out += entry.path().filename().string() + "=" + ReadAll(entry.path()) + ";";
    }
    return out;
  };
  // Taken while the child already holds the lock, so the lock file and its text are part of the
  // comparison and a refused start may not rewrite them.
  const std::string before = listing();
  GameOptions options;
  options.dataFolder = folder.path();
  std::string error;
  EXPECT_FALSE(BootGame(options, error));
  EXPECT_NE(error.find("is in use by another copy of the game"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(listing(), before) << "no log, no store, nothing written";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(BootGame(options, error)) << error;
}

namespace fs = std::filesystem;

// Root is not stopped by permission bits. The tests that need an unwritable file or folder ask
// here whether to use those bits or the immutable flag.
bool IsRoot() { return ::geteuid() == 0; }

// Sets or clears the immutable flag (root only); false when the file system has none.
bool SetImmutable(const fs::path& path, bool on) {
  const std::string command = std::string("chattr ") + (on ? "+i '" : "-i '") + path.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// Whatever stands at the lock's path, every start gets a lock (or plays on),
// and the lock still keeps a second copy out.
struct LockObstacle {
  const char* name;
  // Runs when outside/precious already exists, so an obstacle can link to it.
  std::function<void(const fs::path& folder)> make;
  bool needsRoot;
};

// GoogleTest finds this by the argument's type and prints the name in its messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const LockObstacle& obstacle, std::ostream* out) { *out << obstacle.name; }
class LockObstacleTest : public ::testing::TestWithParam<LockObstacle> {};

TEST_P(LockObstacleTest, NeverStopsAStartAndStillKeepsASecondCopyOut) {
  if (GetParam().needsRoot && !IsRoot()) GTEST_SKIP() << "needs root (chattr)";
  testing::TempFolder folder;
  const fs::path outside = folder.path() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "precious") << "keep me";
  GetParam().make(folder.path());
  // The first start meets the obstacle and the second meets whatever the first has left in its
  // place. The lock is released at the end of each round.
  for (int start = 0; start < 2; ++start) {
    std::string error;
    auto lock = DataFolderLock::Acquire(folder.path(), error);
    ASSERT_TRUE(lock) << "start " << start << ": " << error;
    // Acquire can also return a lock object that holds nothing and only lets the game play on, so
    // held() is checked as well as the pointer.
    EXPECT_TRUE(lock->held()) << lock->why();
    EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error)) << "start " << start;
    EXPECT_NE(error.find("is in use by another copy of the game"), std::string::npos) << error;
  }
  EXPECT_EQ(ReadAll(outside / "precious"), "keep me") << "a link is never written through";
  // An immutable file could not be deleted with the temporary folder. For the other obstacles
  // there is no flag to clear, so the result is ignored.
  SetImmutable(folder.path() / DataFolderLock::kFileName, false);
}

// The last argument turns each obstacle's name into the end of its test's name, so the names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DataFolderLock, LockObstacleTest,
    ::testing::Values(
        LockObstacle{"Folder", [](const fs::path& f) { fs::create_directories(f / "brawlnova.lock" / "inside"); },
                     false},
        LockObstacle{"LinkToAFile",
                     [](const fs::path& f) { fs::create_symlink(f / "outside" / "precious", f / "brawlnova.lock"); },
                     false},
        LockObstacle{"LinkToNothing", [](const fs::path& f) { fs::create_symlink(f / "gone", f / "brawlnova.lock"); },
                     false},
        LockObstacle{"Pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo((f / "brawlnova.lock").c_str(), 0644), 0); },
                     false},
        LockObstacle{"ReadOnlyFile",
                     [](const fs::path& f) {
                       std::ofstream(f / "brawlnova.lock") << "1\n";
                       // A player who is not root can no longer open this file for writing, so the
                       // lock has to be reached some other way.
                       fs::permissions(f / "brawlnova.lock", fs::perms::owner_read);
                     },
                     false},
        LockObstacle{"ImmutableFile",
                     [](const fs::path& f) {
                       std::ofstream(f / "brawlnova.lock") << "1\n";
                       if (!SetImmutable(f / "brawlnova.lock", true)) GTEST_SKIP() << "no immutable flag here";
                     },
                     true}),
    [](const ::testing::TestParamInfo<LockObstacle>& info) { return std::string(info.param.name); });

TEST(DataFolderLock, TheInUseMessageShowsAProcessIdAndNothingElseOfTheFile) {
  testing::TempFolder folder;
  const pid_t holder = HoldInAnotherProcess(folder.path());
  ASSERT_GT(holder, 0);
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error));
  EXPECT_NE(error.find("(process " + std::to_string(holder) + ")"), std::string::npos) << error;
  // Escape sequences written into the lock would retitle and clear the terminal.
  std::ofstream(folder.path() / DataFolderLock::kFileName, std::ios::trunc) << "\x1b]0;owned\x07\x1b[2J12";
  // Truncating keeps the same file, so the child's lock still stands and only the text has
  // changed. That text ends in the digits 12, yet no process id is picked out of it for the
  // message.
  EXPECT_FALSE(DataFolderLock::Acquire(folder.path(), error));
  EXPECT_EQ(error, "the data folder " + folder.path().string() + " is in use by another copy of the game");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

// prefs.db linked from other folders is one database: the folder that really
// holds it is locked too, whichever folder starts first.
TEST(DataFolderLock, ADatabaseLinkedIntoOtherFoldersIsLockedWhereItLives) {
  testing::TempFolder root;
  const fs::path home = root.path() / "home", second = root.path() / "second", third = root.path() / "third";
  for (const fs::path& f : {home, second, third}) fs::create_directories(f);
  std::ofstream(home / "prefs.db") << "";
  fs::create_symlink(home / "prefs.db", second / "prefs.db");
  // A relative link is resolved from the folder it lies in, so this one leads through
  // third/../home to the same database as the absolute link.
  fs::create_symlink(fs::path("..") / "home" / "prefs.db", third / "prefs.db");
  // The third argument names the database, which lets the lock follow a link to the folder that
  // really holds it.
  auto acquire = [](const fs::path& f, std::string& error) { return DataFolderLock::Acquire(f, error, f / "prefs.db"); };
  // In the pair of second and third neither folder holds the database, so they can only collide
  // through home.
  const std::vector<std::pair<fs::path, fs::path>> pairs = {
      {home, second}, {second, home}, {second, third}, {third, home}};
  for (const auto& [first, other] : pairs) {
    std::string error;
    auto held = acquire(first, error);
    ASSERT_TRUE(held && held->held()) << first << ": " << error;
    EXPECT_FALSE(acquire(other, error)) << other << " while " << first << " runs";
    EXPECT_NE(error.find("is in use by another copy of the game"), std::string::npos) << error;
    held.reset();
    // Succeeding after the release shows that the refusal above came from the first folder's lock
    // and from nothing left behind.
    EXPECT_TRUE(acquire(other, error)) << error;
  }
  // A folder of its own database is locked on its own.
  std::string error;
  auto held = acquire(home, error);
  // This removes the link and not the database. With nothing leading to home any more, second can
  // be locked while home is still held.
  fs::remove(second / "prefs.db");
  EXPECT_TRUE(acquire(second, error)) << error;
}

// A folder in which no lock can be made (a read-only file system, a folder the
// player may not write) still plays: the stored state is read, nothing is
// saved, and the player is told so.
TEST(DataFolderLock, AFolderThatCannotBeLockedIsPlayedWithoutSaving) {
  testing::TempFolder folder;
  const fs::path data = folder.path() / "data";
  GameOptions options;
  options.dataFolder = data;
  options.captureLog = true;
  options.screens = false;
  std::string error;
  {
    // The first start creates the database with 42 coins. Its block ends before the file is read
    // below, so the game has closed the database by then.
    auto game = BootGame(options, error);
    ASSERT_TRUE(game) << error;
    game->storage->coins().SetCoins(42);
    game->EndFrame();
  }
  // With the old lock file gone, the next start would have to create one, which the folder is
  // about to forbid.
  fs::remove(data / DataFolderLock::kFileName);
  const std::string before = ReadAll(data / "prefs.db");
  if (IsRoot()) {
    if (!SetImmutable(data, true)) GTEST_SKIP() << "no immutable flag here";
  } else {
    // This stops new entries in the folder, but prefs.db itself can still be written. That its
    // bytes stay the same therefore depends on the storage holding back, and not on the file
    // system.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  }
  for (int start = 0; start < 2; ++start) {
    auto game = BootGame(options, error);
    ASSERT_TRUE(game) << error;
    EXPECT_FALSE(game->storage->writable());
    EXPECT_NE(game->storage->notice().find("cannot lock the data folder"), std::string::npos)
        << game->storage->notice();
    EXPECT_NE(game->storage->notice().find("will not be saved"), std::string::npos) << game->storage->notice();
    // The second start reads 42 again, so the 7 set during the first one was not kept.
    EXPECT_EQ(game->storage->coins().GetCoins(), 42);
    EXPECT_TRUE(game->storage->TakeSaveFailureNotice()) << "the player is told";
    game->storage->coins().SetCoins(7);
    game->EndFrame();
  }
  // The folder must be writable again before the temporary folder around it can be removed.
  if (IsRoot()) {
    SetImmutable(data, false);
  } else {
    fs::permissions(data, fs::perms::owner_all);
  }
  // Comparing inside EXPECT_TRUE keeps the bytes of the database out of a failure message.
  EXPECT_TRUE(ReadAll(data / "prefs.db") == before) << "nothing was saved";
  EXPECT_FALSE(fs::exists(data / DataFolderLock::kFileName));
}

// The desktop is asked through xdg-mime, the scheme in one argument; without
// xdg-mime the answer is "cannot tell".
TEST(Links, TheDesktopsSchemeHandlerComesFromXdgMime) {
  testing::TempFolder folder;
  const std::filesystem::path script = folder.path() / "xdg-mime";
  std::ofstream(script) << "#!/bin/sh\n"
                           "[ \"$#:$1:$2:$3\" = \"3:query:default:x-scheme-handler/https\" ] && echo firefox.desktop\n"
                           "exit 0\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::setenv("PATH", folder.path().c_str(), 1);
  // PATH now holds only the test's folder. The script runs all the same, since /bin/sh is named in
  // full and the shell has its own echo and test.
  EXPECT_EQ(DesktopSchemeHandler("https"), std::optional<std::string>("firefox.desktop"));
  // An empty name means the desktop was asked and knows no handler, while nullopt below means it
  // could not be asked. Callers have to keep the two apart.
  EXPECT_EQ(DesktopSchemeHandler("market"), std::optional<std::string>(""));
  std::filesystem::remove(script);
  EXPECT_EQ(DesktopSchemeHandler("https"), std::nullopt);
  ::setenv("PATH", saved.c_str(), 1);
}

TEST(Log, EachLineIsInTheFileAtOnceAndTheFileStaysBounded) {
  testing::TempFolder folder;
  const auto path = folder.path() / "game.log";
  auto old = path;
  old += ".1";
  Log log;
  log.OpenFile(path, 1000);
  log.Write("first line");
  EXPECT_EQ(ReadAll(path), "first line\n") << "no buffer holds it back";
  // The 500 lines come to about 4,400 bytes against a bound of 1000, so the file is rotated
  // several times over.
  for (int i = 0; i < 500; ++i) log.Write("line " + std::to_string(i));
  const std::string current = ReadAll(path), previous = ReadAll(old);
  EXPECT_LE(current.size(), 1000u);
  EXPECT_LE(previous.size(), 1000u);
  // No line is longer than 9 bytes, so a file that is rotated only when the next line does not fit
  // ends close to its bound.
  EXPECT_GT(previous.size(), 900u);
  EXPECT_TRUE(current.ends_with("line 499\n"));
  // The older file ends with the line just before the current file's first.
  const int firstCurrent = std::stoi(current.substr(5, current.find('\n') - 5));
  EXPECT_TRUE(previous.ends_with("line " + std::to_string(firstCurrent - 1) + "\n"));

  // A later run appends, and rotates once past the bound.
  Log again;
  // The bound leaves room for 12 more bytes. "next run\n" takes 9 of them, and the 9 of "and
  // more\n" no longer fit, which starts a new file.
  again.OpenFile(path, current.size() + 12);
  again.Write("next run");
  EXPECT_EQ(ReadAll(path), current + "next run\n");
  again.Write("and more");
  EXPECT_EQ(ReadAll(path), "and more\n");
  EXPECT_EQ(ReadAll(old), current + "next run\n");
}

// A pipe (read or not) or a folder at the log's path never holds up a start:
// the game logs nowhere and says so once.
TEST(Log, APipeOrAFolderAtTheLogPathIsNeverWaitedOnAndSaidOnce) {
  testing::TempFolder folder;
  const fs::path pipe = folder.path() / "pipe.log";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directories(folder.path() / "folder.log");
  for (const bool reader : {false, true}) {
    // Opening the read end without blocking succeeds although nobody writes. With no reader at
    // all, a plain open for writing would wait for one.
    const int fd = reader ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    for (const fs::path& path : {pipe, folder.path() / "folder.log"}) {
      Log log;
      log.SetCapture(true);
      log.OpenFile(path, 1000);
      EXPECT_NE(log.problem().find("is not a file; playing on without a log file"), std::string::npos)
          << path << (reader ? " with a reader" : "");
      // 3000 lines of 55 bytes make 165,000, more than the 65,536 a Linux pipe holds by default,
      // so a log that wrote into the pipe would get stuck here.
      for (int i = 0; i < 3000; ++i) log.Write("a line long enough to fill a pipe's buffer before long");
      EXPECT_EQ(log.Lines().size(), 3000u) << "the game's own copy goes on";
    }
    if (fd >= 0) {
      char buffer[64];
      // The read gives 0 when no writer has the pipe open and -1 when one does but has sent
      // nothing, so both mean an empty pipe.
      EXPECT_LE(::read(fd, buffer, sizeof buffer), 0) << "nothing was written into the pipe";
      ::close(fd);
    }
  }
  Log log;
  log.OpenFile(folder.path() / "game.log");
  EXPECT_EQ(log.problem(), "");
}

}  // namespace
}  // namespace brawlnova
