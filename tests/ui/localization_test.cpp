/*
 * Checks the text tables, their Spanish file and the way labels show them, then a few small
 * scripted components. Tests of a single table or string work on plain values, while those that
 * read FightHub::config() first build a GameHarness, which boots the game they look at. The
 * selected language is shared state: SetLanguage moves a pointer into the list of languages, and a
 * label shows the change once it is enabled or refreshed. The link tests replace the launcher and
 * the scheme handler with lambdas, so an opened link ends in a vector and starts no program.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/fight_hub.h"
#include "framework/services.h"
#include "platform/asset_files.h"
#include "platform/config_reader.h"
#include "platform/ui/unicode_text.h"
#include "support/game_harness.h"
#include "framework/languages/language_loader.h"
#include "framework/languages/language_options.h"
#include "ui/small_components.h"

namespace brawlnova {
namespace {

using testing::GameHarness;

TEST(LanguageOptions, TheDefaultTableHasItsTextsByNameSortedAndEditable) {
  LanguageOptions table;
  const std::vector<std::string> names = table.GetAllTexts();
  // A lower bound, so a new text may be added; the checks below still pin the first three names
  // and the last one.
  ASSERT_GE(names.size(), 107u) << "the stock table's texts, then those the game adds";
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"average", "back", "backToMainMenu"}));
  EXPECT_EQ(names.back(), "youveLostTheBattle");
  std::vector<std::string> sorted = names;
  SortCultureAware(sorted);
  EXPECT_EQ(sorted, names);

  EXPECT_EQ(table.GetLocalizedText("languageName"), "English");
  EXPECT_EQ(table.GetLocalizedText("payCoinToContinue"), "Do you want to continue by using ");
  EXPECT_EQ(table.GetLocalizedText("espanol"), "Español");
  EXPECT_EQ(table.GetLocalizedText("test"), "");
  EXPECT_EQ(table.GetLocalizedText("Start"), "") << "names are case-sensitive";
  // FindText tells an unknown name by a null pointer, so its result needs a check before it is
  // read unless the name is known to exist.
  EXPECT_EQ(table.FindText("nothing"), nullptr);

  table.start = "Go";
  EXPECT_EQ(table.GetLocalizedText("start"), "Go") << "a table edited at run time is seen";
  LanguageOptions copy = table.Clone();
  copy.start = "Begin";
  EXPECT_EQ(table.start, "Go");
  // The dictionary holds the stored form, with %n% still in it; the label that shows the text
  // turns the marks into line breaks.
  const auto dictionary = table.GetTextDictionary();
  EXPECT_EQ(dictionary.size(), names.size());
  EXPECT_EQ(dictionary.at("upgradeNShop"), "UPGRADE%n%SHOP");
}

TEST(LanguageOptions, LineBreaksAndCapitalsFollowTheTextRules) {
  // Two marks in a row keep their own percent signs, so %n%%n% gives two line breaks, while the
  // single percent sign of the next case is plain text.
  EXPECT_EQ(ReplaceLineBreaks("A%n%B%n%%n%C"), "A\nB\n\nC");
  EXPECT_EQ(ReplaceLineBreaks("no break 100%"), "no break 100%");
  EXPECT_EQ(ToUpperCase("Émile a été élu"), "ÉMILE A ÉTÉ ÉLU");
  EXPECT_EQ(DisplayWidth("Español"), 7);
}

TEST(Localization, NamesCutToColumnsEndInAnEllipsis) {
  // The ellipsis takes a column of the limit. Cut to 10, Kickoff Kid keeps nine columns of text;
  // cut to 9 it could keep eight, but the eighth is the space, which is dropped. With wide
  // letters, a limit of 6 leaves five columns for text, room for two letters of two columns each.
  const struct {
    const char* text;
    int columns;
    const char* cut;
  } cases[] = {
      {"Kickoff Kid", 11, "Kickoff Kid"},          // fits exactly
      {"Kickoff Kid", 10, "Kickoff K…"},
      {"Kickoff Kid", 9, "Kickoff…"},              // no space before the ellipsis
      {"José María Ñúñez", 8, "José Ma…"},         // letters, not bytes
      {"Jose\u0301 Lui\u0301s", 5, "Jose\u0301…"},  // a mark stays on its letter
      {"東京の選手", 6, "東京…"},                   // wide letters take two columns
      {"東京の選手", 4, "東…"},
      {"Kid", 0, ""},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    const std::string cut = CutToWidth(c.text, c.columns);
    EXPECT_EQ(cut, c.cut) << c.text << " in " << c.columns;
    EXPECT_LE(DisplayWidth(cut), c.columns) << c.text;
  }
}

TEST(Languages, TheShippedSpanishTableIsCompleteAndTheStartUpLanguageIsEnglish) {
  GameHarness h;
  const GlobalInfo& config = FightHub::config();
  ASSERT_GE(config.languages.size(), 2u);
  // The selection is a pointer into the vector of languages, so the test compares addresses; it
  // holds as long as that vector does not reallocate.
  EXPECT_EQ(config.selectedLanguage, &config.languages[0]);
  EXPECT_TRUE(config.languages[0].defaultSelection);
  const LanguageOptions& spanish = config.languages[1];
  EXPECT_EQ(spanish.languageName, "Español");
  EXPECT_NE(spanish.font, nullptr);
  const LanguageOptions english;
  const AssetFiles shipped = AssetFiles::Embedded();
  const std::string* spanishFile = shipped.Find("languages/spanish.json");
  ASSERT_NE(spanishFile, nullptr);
  // The file itself is parsed as well, because a name it leaves out has to be noticed whatever the
  // loaded table holds for it.
  const nlohmann::json texts = nlohmann::json::parse(*spanishFile)["texts"];
  for (const std::string& name : LanguageOptions::TextNames()) {
    // The language's name stands beside the texts object in the file, not in it.
    if (name == "languageName") continue;
    EXPECT_TRUE(texts.contains(name)) << "the Spanish file lacks " << name;
    // Both lookups are read without a null check, which holds because the names come from
    // TextNames, the table's own list.
    const std::string& value = *spanish.FindText(name);
    const std::string& englishValue = *english.FindText(name);
    if (!englishValue.empty()) {
      EXPECT_FALSE(value.empty()) << name;
    }
    // Words differ between the languages except names, symbols and shared words.
    static const std::set<std::string> shared = {"no", "vs", "versus", "normal", "english", "espanol", "final"};
    if (!englishValue.empty() && !shared.count(name)) {
      EXPECT_NE(value, englishValue) << name;
    }
  }
  EXPECT_NE(spanish.leagueModeTutorial.find("temporada"), std::string::npos);
}

// One asset file to put among the embedded ones, and the whole message ReadLanguages must throw
// for it.
struct LanguageAssetCase {
  const char* what;
  std::string file;
  std::string content;
  const char* message;
};

class BrokenLanguages : public ::testing::TestWithParam<LanguageAssetCase> {};

TEST_P(BrokenLanguages, AreRefusedWithTheFileAndTheName) {
  AssetFiles files = AssetFiles::Embedded();
  files.Add(GetParam().file, GetParam().content);
  GameGUI gui;
  gui.fonts.emplace("Sans", std::make_unique<Font>(Font{"Sans"}));
  try {
    ReadLanguages(files, gui);
    // Reached when nothing was thrown; an exception of another type is not caught here and fails
    // the test too.
    FAIL() << GetParam().what;
  } catch (const ConfigError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Each message names the file, then the place in it if there is one, then the reason. In the last
// case it names klingon.json, the file that is missing, and not the list that asks for it.
INSTANTIATE_TEST_SUITE_P(
    Load, BrokenLanguages,
    ::testing::Values(
        LanguageAssetCase{"unknown text", "languages/spanish.json",
                          R"({"languageName": "Español", "texts": {"strat": "Empezar"}})",
                          "languages/spanish.json: texts.strat: no text named \"strat\""},
        LanguageAssetCase{"unknown font", "languages/spanish.json",
                          R"({"languageName": "Español", "font": "Comic", "texts": {}})",
                          "languages/spanish.json: font: no font \"Comic\" in templates/gui.json"},
        LanguageAssetCase{"two start-up languages", "languages/languages.json",
                          R"({"languages": [{"file": "english.json", "defaultSelection": true},
                                            {"file": "spanish.json", "defaultSelection": true}]})",
                          "languages/languages.json: languages: expected exactly one language with "
                          "\"defaultSelection\": true"},
        LanguageAssetCase{"missing file", "languages/languages.json",
                          R"({"languages": [{"file": "klingon.json", "defaultSelection": true}]})",
                          "languages/klingon.json: missing from the configuration asset"}));

TEST(Languages, SetLanguageByIndexAndNameMovesTheSelectionAndItsFlag) {
  GameHarness h;
  GlobalInfo& config = FightHub::config();
  FightHub::SetLanguage(1);
  EXPECT_EQ(config.selectedLanguageIndex, 1);
  EXPECT_EQ(config.selectedLanguage, &config.languages[1]);
  EXPECT_FALSE(config.languages[0].defaultSelection);
  EXPECT_TRUE(config.languages[1].defaultSelection);

  FightHub::SetLanguage(std::string("English"));
  EXPECT_EQ(config.selectedLanguageIndex, 0);
  FightHub::SetLanguage(std::string("english"));  // ordinal: no match, nothing changes
  FightHub::SetLanguage(7);                        // no such language: logged, nothing changes
  EXPECT_EQ(config.selectedLanguageIndex, 0);
  EXPECT_TRUE(h.Logged("SetLanguage: no language at index 7"));

  // With no choice stored, the start-up form picks the flagged entry and leaves the index alone.
  Prefs().DeleteKey(FightHub::kLanguageKey);
  // The flags are moved by hand here, while the pointer and the index still stand at English, so
  // what SetLanguage() does next can come from the flags alone.
  config.languages[0].defaultSelection = false;
  config.languages[1].defaultSelection = true;
  FightHub::SetLanguage();
  EXPECT_EQ(config.selectedLanguage, &config.languages[1]);
  // After this form the index may disagree with the pointer, here 0 against entry 1, so the index
  // does not tell the language in use.
  EXPECT_EQ(config.selectedLanguageIndex, 0);
  config.languages[1].defaultSelection = false;
  FightHub::SetLanguage();
  EXPECT_EQ(config.selectedLanguage, &config.languages[1]) << "none flagged: unchanged";
}

TEST(Languages, ThePlayersChoiceIsStoredAndRestoredAtTheNextStart) {
  GameHarness h;
  FightHub::SetLanguage(1);
  h.Frame();
  // Restart boots a new game on the same data folder, so the choice can only have come back from
  // what was stored there.
  h.Restart();
  EXPECT_EQ(FightHub::config().selectedLanguage, &FightHub::config().languages[1]);
  EXPECT_EQ(FightHub::config().selectedLanguage->languageName, "Español");
  // A stored name no language has any more falls back to the asset's default.
  Prefs().SetString(FightHub::kLanguageKey, "Klingon");
  h.Frame();
  h.Restart();
  EXPECT_EQ(FightHub::config().selectedLanguage->languageName, "English");
}

TEST(Languages, ALocalizedLabelFollowsTheSelectedLanguageWhenEnabledOrRefreshed) {
  GameHarness h;
  Node* node = h.game().screens.canvas->AddChild("Label");
  Text* text = node->AddComponent<Text>();
  text->text = "before";
  // Off before the component is added, so that adding it does not yet fill the text.
  node->SetActive(false);
  auto* label = node->AddComponent<LocalizedText>();
  label->textName = "upgradeNShop";
  EXPECT_EQ(text->text, "before") << "filled when enabled";
  node->SetActive(true);
  EXPECT_EQ(text->text, "UPGRADE\nSHOP");
  EXPECT_EQ(text->font, FightHub::config().selectedLanguage->font);

  // A label made in code is enabled before its text's name is given: no complaint, and
  // the refresh that follows fills it.
  Node* made = h.game().screens.canvas->AddChild("Made");
  Text* madeText = made->AddComponent<Text>();
  LocalizedText* madeLabel = made->AddComponent<LocalizedText>();
  madeLabel->textName = "start";
  madeLabel->Refresh();
  EXPECT_EQ(madeText->text, "Start");
  EXPECT_FALSE(h.Logged("LocalizedText: no text named \"\" in English (Scene/Canvas/Made)"));

  // Switching the language does not reach labels already on screen; whoever switches has to
  // refresh them.
  FightHub::SetLanguage(1);
  EXPECT_EQ(text->text, "UPGRADE\nSHOP") << "kept until refreshed";
  label->Refresh();
  EXPECT_EQ(text->text, "TIENDA DE\nMEJORAS");

  label->textName = "start";
  label->uppercase = true;
  label->Refresh();
  EXPECT_EQ(text->text, "EMPEZAR");
  label->SetText("Élite%n%ok");
  EXPECT_EQ(text->text, "ÉLITE\nOK");

  label->textName = "test";
  label->uppercase = false;
  label->Refresh();
  EXPECT_EQ(text->text, "") << "an empty text gives an empty label, no English fallback";

  // Without a new value the text would still be empty from the step above, and an unknown name
  // that cleared the label would look the same as one that left it alone.
  text->text = "kept";
  label->textName = "noSuchText";
  label->Refresh();
  EXPECT_EQ(text->text, "kept");
  EXPECT_TRUE(h.Logged("LocalizedText: no text named \"noSuchText\" in Español (Scene/Canvas/Label)"));
}

TEST(SmallComponents, LinksOpenThroughTheOpenerAsOneArgumentAndOthersAreRefused) {
  GameHarness h;
  std::vector<std::vector<std::string>> launched;
  h.game().screens.links.launcher = [&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  };
  // A desktop with a browser and no store app.
  h.game().screens.links.schemeHandler = [](const std::string& scheme) {
    return std::optional<std::string>(scheme == "http" || scheme == "https" ? "browser.desktop" : "");
  };
  auto* link = h.game().screens.canvas->AddChild("Rate")->AddComponent<OpenLinkAction>();
  struct Case {
    const char* url;
    bool opens;
  };
  // The ampersand in the first address has to arrive inside one argument. The refused ones cover
  // other schemes, a space inside an address, and a word with a leading dash, which a program
  // could take for an option.
  for (const Case c : {Case{"https://example.com/brawlnova?a=1&b=2", true}, Case{"http://example.com", true},
                       Case{"market://details?id=com.brawlnova", true}, Case{"itms-apps://itunes.apple.com/app/1", true},
                       Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                       Case{"https://x.com/a b; rm -rf ~", false}, Case{"-h", false}, Case{"", false}}) {
    launched.clear();
    link->url = c.url;
    link->OpenLink();
    if (c.opens) {
      ASSERT_EQ(launched.size(), 1u) << c.url;
      // With no store app on this desktop, the store addresses are expected as their web pages; a
      // plain web address has no such page and is expected unchanged.
      const std::string page = LinkOpener::StoreWebPage(c.url);
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", page.empty() ? c.url : page}));
    } else {
      EXPECT_TRUE(launched.empty()) << c.url;
      EXPECT_TRUE(h.Logged(std::string("refused to open link: \"") + c.url + "\" is not a web or store address"));
    }
  }
}

// A store address goes to its store app, else to its web page in the browser, else
// nowhere: the opener is never started for a link nothing on the desktop handles.
TEST(SmallComponents, StoreLinksOpenInTheStoreAppOrTheBrowserOrReportThatNothingOpensThem) {
  struct Case {
    const char* handlers;  // schemes the desktop handles, space separated
    const char* url;
    const char* opened;  // what the opener is given; nullptr: nothing, and Open fails
  };
  // The two refusals with a handler present differ: the unknown market address has no web page to
  // fall back on, and a web address is not handed to a store app.
  const Case cases[] = {
      {"market https", "market://details?id=com.brawlnova.game", "market://details?id=com.brawlnova.game"},
      {"https", "market://details?id=com.brawlnova.game",
       "https://play.google.com/store/apps/details?id=com.brawlnova.game"},
      {"https", "market://search?q=pub:Brawlnova", "https://play.google.com/store/search?q=pub:Brawlnova"},
      {"https", "itms-apps://apps.apple.com/app/brawlnova", "https://apps.apple.com/app/brawlnova"},
      {"", "market://details?id=com.brawlnova.game", nullptr},
      {"https", "market://unknown", nullptr},
      {"https", "https://example.com/brawlnova", "https://example.com/brawlnova"},
      {"market", "https://example.com/brawlnova", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handlers) + " / " + c.url);
    LinkOpener links;
    std::vector<std::string> launched;
    links.launcher = [&](const std::vector<std::string>& argv) {
      launched = argv;
      return true;
    };
    // Spaces around the list make the search match whole schemes: http is not found in a list that
    // holds https.
    const std::string handled = std::string(" ") + c.handlers + " ";
    links.schemeHandler = [&](const std::string& scheme) {
      return std::optional<std::string>(handled.find(" " + scheme + " ") != std::string::npos ? scheme + ".desktop" : "");
    };
    EXPECT_EQ(links.Open(c.url), c.opened != nullptr);
    if (c.opened) {
      EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", c.opened}));
    } else {
      EXPECT_TRUE(launched.empty());
    }
  }
  // A desktop that cannot tell leaves it to the opener, as before.
  LinkOpener links;
  // An optional without a value means the desktop cannot tell. Open then starts the opener and
  // returns what the launcher returned, first false, then true.
  links.schemeHandler = [](const std::string&) { return std::optional<std::string>(); };
  links.launcher = [](const std::vector<std::string>&) { return false; };
  EXPECT_FALSE(links.Open("market://details?id=x"));
  links.launcher = [](const std::vector<std::string>&) { return true; };
  EXPECT_TRUE(links.Open("market://details?id=x"));
}

TEST(SmallComponents, TimedRemovalSceneLoadingAndTwoClipAnimation) {
  GameHarness h;
  Node* toast = h.game().screens.canvas->AddChild("Toast");
  // The toast outlives 30 frames and goes in the next, which fixes the frame at which half a
  // second counts as passed.
  toast->AddComponent<DestroyAfterTime>()->seconds = 0.5f;
  h.Frames(30);
  EXPECT_NE(h.Find("Toast"), nullptr);
  h.Frame();
  EXPECT_EQ(h.Find("Toast"), nullptr);

  Node* anim = h.game().screens.canvas->AddChild("Badge");
  auto* animator = anim->AddComponent<Animator>();
  animator->clips = {{"BadgeIn", 0.3f}, {"BadgeOut", 0.3f}};
  auto* script = anim->AddComponent<PlayAnimationScript>();
  script->AnimNames = {"BadgeIn", "BadgeOut"};
  script->PlayOutAnim();
  EXPECT_EQ(animator->currentClip(), "BadgeOut");
  script->PlayInAnim();
  EXPECT_EQ(animator->currentClip(), "BadgeIn");
  script->AnimNames = {"Missing"};
  script->PlayInAnim();
  script->PlayOutAnim();  // no second name: nothing
  EXPECT_TRUE(h.Logged("PlayAnimationScript: no clip \"Missing\" on Scene/Canvas/Badge"));

  // A scene is registered under its name with a function that builds its nodes. Nowhere is not
  // registered, so that load is logged and the current scene stays, with the loader still usable.
  h.engine().RegisterScene("Credits", [](Node& root) { root.AddChild("Roll"); });
  auto* loader = h.game().screens.canvas->AddChild("Loader")->AddComponent<LoadSceneAction>();
  loader->sceneName = "Nowhere";
  loader->LoadScene();
  EXPECT_TRUE(h.Logged("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
  loader->sceneName = "Credits";
  loader->LoadScene();
  h.Frame();
  EXPECT_EQ(h.engine().sceneName(), "Credits");
  EXPECT_NE(h.engine().sceneRoot().Find("Roll"), nullptr);
}

}  // namespace
}  // namespace brawlnova
