// The player hears of failing saves: one short line over whatever screen is
// current, in the selected language, once until saving works again.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/fight_hub.h"
#include "framework/services.h"
#include "platform/ui/widgets.h"
#include "support/faulty_vfs.h"
#include "support/game_harness.h"
#include "framework/screens/save_failure_notice.h"

namespace brawlnova {
namespace {

using testing::FaultyDisk;
using testing::GameHarness;

// A notice already being destroyed counts as gone, although it can still be found under the
// persistent root. It is looked up there because it does not belong to any one screen.
Node* Notice(GameHarness& h) {
  Node* node = h.game().engine.persistentRoot().Find(SaveFailureNotice::kNodeName);
  return node && !node->destroying() ? node : nullptr;
}

std::string NoticeText(GameHarness& h) {
  Node* label = Notice(h) ? Notice(h)->Find("Panel/Text") : nullptr;
  // Each step may find nothing, and the placeholder then makes a failed comparison readable
  // instead of crashing the test.
  const Text* text = label ? label->GetComponent<Text>() : nullptr;
  return text ? text->text : "<no notice>";
}

struct Language {
  int index;
  const char* notice;
};
// Lets the test framework print a failing parameter as its text rather than as raw bytes.
void PrintTo(const Language& language, std::ostream* out) { *out << language.notice; }

class SaveNoticeTest : public ::testing::TestWithParam<Language> {};

TEST_P(SaveNoticeTest, ShownOnceOverTheCurrentScreenUntilSavingWorksAgain) {
  FaultyDisk disk;  // before the game opens its store
  GameHarness h;
  FightHub::SetLanguage(GetParam().index);
  h.RunFor(1);
  const std::string screen = h.ScreenName();
  ASSERT_EQ(Notice(h), nullptr);

  disk.Set(FaultyDisk::Fault::Full);
  Prefs().SetInt("TotalWins", 1);
  h.Frame();
  EXPECT_EQ(NoticeText(h), GetParam().notice);
  EXPECT_EQ(h.ScreenName(), screen) << "the game goes on where it was";
  // A label that cannot find its text logs a line with this word, so its absence shows that the
  // language has the notice's text.
  for (const std::string& line : h.LogLines()) EXPECT_EQ(line.find("LocalizedText"), std::string::npos) << line;
  h.RunFor(6);  // every frame retries and fails
  EXPECT_EQ(Notice(h), nullptr) << "gone after a few seconds, and not shown again";
  // The failed write does not lose the value: it stays readable in memory.
  EXPECT_EQ(Prefs().GetInt("TotalWins"), 1);

  disk.Set(FaultyDisk::Fault::None);
  // This frame's successful save is what allows the notice to appear again at the next failure.
  h.Frame();
  EXPECT_EQ(Notice(h), nullptr);
  disk.Set(FaultyDisk::Fault::Full);
  Prefs().SetInt("TotalWins", 2);
  h.Frame();
  EXPECT_EQ(NoticeText(h), GetParam().notice) << "told again once saving had worked";
  disk.Set(FaultyDisk::Fault::None);
}

INSTANTIATE_TEST_SUITE_P(Storage, SaveNoticeTest,
                         ::testing::Values(Language{0, "Your progress cannot be saved right now"},
                                           Language{1, "Ahora mismo no se puede guardar tu progreso"}));

TEST(SaveNotice, AStoreThatCannotBeWrittenIsToldAtTheFirstFrame) {
  testing::TempFolder folder;
  // SQLite keeps its shared-memory file under this name, so a directory in its place leaves the
  // store unwritable from the start, with no save attempted by the test.
  std::filesystem::create_directory(folder.path() / "prefs.db-shm");
  GameOptions options;
  options.dataFolder = folder.path();
  GameHarness h(options);
  EXPECT_FALSE(h.game().storage->writable());
  h.Frame();
  EXPECT_EQ(NoticeText(h), "Your progress cannot be saved right now");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "prefs.db-shm")) << "left as it was";
}

}  // namespace
}  // namespace brawlnova
