/*
 * Lists other games in panels that share one place, with one panel shown at a time and a download
 * button on each. Tabs reach GameSelectionCallback through the template handlers, while a download
 * press starts at the button's MoreGameInfo and climbs to the screen that owns the notice line.
 * Back or the cancel key returns to the main menu.
 */
#include "screens/more_games_screen.h"

#include "framework/fight_hub.h"
#include "framework/languages/language_options.h"
#include "framework/screen_hub.h"
#include "framework/services.h"
#include "platform/links.h"
#include "framework/screens/screen_navigation.h"
#include "framework/screens/screen_registry.h"
#include "platform/ui/component_binder.h"
#include "ui/ui_registry.h"

namespace brawlnova {

void MoreGamesScreen::OnShow() {
  GameScreen::OnShow();
  ScreenNavigation::HighlightOption(this, ScreenNavigation::FindFirstSelectable(this));
}

void MoreGamesScreen::DoFixedUpdate() {
  ScreenNavigation::DefaultNavigationSystem(this, selectSound, moveCursorSound, [this] { BackButtonCallback(); },
                                            cancelSound);
}

void MoreGamesScreen::BackButtonCallback() { FightHub::StartMainMenuScreen(); }

// With three panels, index 1 shows the second and hides the others; -1 or 3 is logged and leaves
// the present panel up. Null entries are skipped but keep their place in the numbering.
void MoreGamesScreen::GameSelectionCallback(int index) {
  if (index < 0 || index >= static_cast<int>(moreGames.size())) {
    WriteLog("more games: no panel " + std::to_string(index));
    return;
  }
  for (size_t i = 0; i < moreGames.size(); ++i) {
    if (moreGames[i]) moreGames[i]->SetActive(static_cast<int>(i) == index);
  }
}

void MoreGamesScreen::DownloadButtonCallback(Node* sender) {
  MoreGameInfo* info = sender ? sender->GetComponent<MoreGameInfo>() : nullptr;
  if (!info) return;
  WriteLog("download url: " + info->url);
  // The link is tried before the notice line is looked at, so a template without that line can
  // still open links. With one, each press clears the old message first.
  const bool opened = Links().Open(info->url);
  if (!noticeText) return;
  noticeText->text.clear();
  if (!opened && currentLanguage) SetTextLanguage(noticeText, currentLanguage->cannotOpenLink);
}

void RegisterMoreGamesScreen(TemplateRegistry& registry) {
  ComponentBinder<MoreGameInfo>(registry, "MoreGameInfo")
      .String("name", &MoreGameInfo::name, kRequired)
      .String("url", &MoreGameInfo::url, kRequired, CheckWebOrStoreAddress)
      .Created([](MoreGameInfo& info, TemplateBuild&) { info.button = &info.node(); })
      // The button names its own node as the sender: {"handler": "DownloadButtonCallback", "target": path}.
      .Handler("DownloadButtonCallback", HandlerArg::Kind::None, [](MoreGameInfo& info, const HandlerArg&) {
        // The handler belongs to the button's component, not to the screen, so the nearest
        // MoreGamesScreen above it is looked up at the press; with none the press does nothing.
        for (Node* n = &info.node(); n; n = n->parent()) {
          if (auto* screen = n->GetComponent<MoreGamesScreen>()) {
            screen->DownloadButtonCallback(&info.node());
            return;
          }
        }
      });
  registry.AddScreenClass<MoreGamesScreen>("MoreGamesScreen", "GameScreen")
      .NodeListField("moreGames", &MoreGamesScreen::moreGames)
      .ComponentField("noticeText", "Text", &MoreGamesScreen::noticeText)
      .Setting("selectSound", &MoreGamesScreen::selectSound)
      .Setting("cancelSound", &MoreGamesScreen::cancelSound)
      .Setting("moveCursorSound", &MoreGamesScreen::moveCursorSound)
      .Handler("BackButtonCallback", &MoreGamesScreen::BackButtonCallback)
      .Handler("GameSelectionCallback", &MoreGamesScreen::GameSelectionCallback);
}

}  // namespace brawlnova
