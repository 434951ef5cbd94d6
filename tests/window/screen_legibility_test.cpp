// Every screen, the fight and its pause included, painted as the window paints it, in each language:
// each text stands out from what lies behind it (the 4.5:1 contrast of WCAG AA) and
// no two texts are drawn over each other.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "../draw_list/window_screens.h"
#include "bridge/global_info.h"
#include "framework/screens/game_gui.h"
#include "framework/services.h"
#include "framework/stock/battle_gui.h"
#include "framework/stock/stock_flows.h"
#include "platform/engine/node.h"
#include "window/sdl_painter.h"

namespace brawlnova {
namespace {

using testing::WindowScreens;

constexpr int kWidth = 1280, kHeight = 720;

double Luminance(DrawColor c) {
  auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(DrawColor a, DrawColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Paints draw lists into pictures in memory with the window's own painter.
class Canvas2 {
 public:
  Canvas2() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~Canvas2() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Paint(FontSet& fonts, const DrawList& list) {
    if (!painter_) painter_ = std::make_unique<SdlPainter>(renderer_, fonts);
    painter_->Paint(list);
    SDL_RenderPresent(renderer_);
  }
  DrawColor Pixel(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return DrawColor{p[0], p[1], p[2], 255};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
};

std::string PathOf(const Node* node) {
  std::string path;
  for (const Node* n = node; n && n->parent(); n = n->parent()) path = path.empty() ? n->name() : n->name() + "/" + path;
  return path;
}

bool IsUnder(const Node* node, const Node* root) {
  for (const Node* n = node; n; n = n->parent()) {
    if (n == root) return true;
  }
  return false;
}

GameOptions Options(bool consent) {
  GameOptions options;
  options.consentScene = consent;
  return options;
}

class ScreenLegibility : public ::testing::TestWithParam<const char*> {
 protected:
  explicit ScreenLegibility(bool consent = false) : screens(Options(consent)) {
    EXPECT_EQ(TTF_Init(), 0);
    std::string error;
    fonts = std::make_unique<FontSet>();
    EXPECT_TRUE(fonts->Open(error)) << error;
    builder = std::make_unique<DrawListBuilder>(screens.book, fonts->Measure());
    FightHub::SetLanguage(std::string(GetParam()));
    GlobalInfo& config = FightHub::config();
    config.InitData();
    config.player1Character = config.characters[0].get();
    config.player2Character = config.characters[1].get();
    FightHub::SetStage(&config.stages[0]);
    EXPECT_TRUE(config.leagueMode.StartNewLeague({}));
    EXPECT_TRUE(config.championshipMode.InitPlayers());
  }
  ~ScreenLegibility() override {
    withText.reset();
    withoutText.reset();
    fonts.reset();
    TTF_Quit();
  }

  // Shows a screen as a player meets it, then checks every text on it.
  void Check(const std::string& slot) {
    const ScreenTemplate** tmpl = FightHub::config().gameGUI.Slot(slot);
    if (!tmpl || !*tmpl) return;
    FightHub::gameMode() = slot.find("championship") == 0 ? GameMode::ChampionshipMode
                           : slot.find("league") == 0     ? GameMode::LeagueMode
                                                          : GameMode::VersusMode;
    FightHub::StartScreen(*tmpl, slot, 0);
    screens.h.RunFor(1.5);
    CheckShown(slot);
  }

  // Checks every text of what is on screen now, or only those under `only` (a panel
  // over a dimmed screen, whose own texts are not there to be read).
  void CheckShown(const std::string& slot, const Node* only = nullptr) {
    DrawList list;
    builder->Build(screens.h.engine(), kWidth, kHeight, 1.0 / 60, list);
    DrawList bare = list;
    std::erase_if(bare.items, [](const DrawItem& item) { return item.kind == DrawItem::Kind::Text; });
    withText->Paint(*fonts, list);
    withoutText->Paint(*fonts, bare);

    struct Seen {
      const DrawItem* item;
      DrawRect ink;
    };
    std::vector<Seen> seen;
    for (const DrawItem& item : list.items) {
      if (item.kind != DrawItem::Kind::Text || item.text.empty() || item.color.a < 230) continue;
      if (only && !IsUnder(item.node, only)) continue;
      // The text's own pixels: where painting it changed the picture.
      std::vector<double> contrasts;
      int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
      DrawRect r = item.rect;
      if (item.clipped) {
        const float x0 = std::max(r.x, item.clip.x), y0 = std::max(r.y, item.clip.y);
        r = {x0, y0, std::min(r.right(), item.clip.right()) - x0, std::min(r.bottom(), item.clip.bottom()) - y0};
      }
      for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(kHeight, static_cast<int>(std::ceil(r.bottom()))); ++y) {
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(kWidth, static_cast<int>(std::ceil(r.right()))); ++x) {
          const DrawColor a = withText->Pixel(x, y), b = withoutText->Pixel(x, y);
          if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
          contrasts.push_back(Contrast(item.color, b));
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
      }
      if (contrasts.size() < 8) continue;  // hidden under something drawn later
      std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
      const double median = contrasts[contrasts.size() / 2];
      EXPECT_GE(median, 4.5) << slot << ": \"" << item.text << "\" (" << PathOf(item.node) << ") has contrast "
                             << median;
      seen.push_back({&item, DrawRect{float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1)}});
    }
    for (size_t i = 0; i < seen.size(); ++i) {
      for (size_t j = i + 1; j < seen.size(); ++j) {
        const DrawRect& a = seen[i].ink;
        const DrawRect& b = seen[j].ink;
        const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
        const float hgt = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
        EXPECT_FALSE(w > 2 && hgt > 2) << slot << ": \"" << seen[i].item->text << "\" (" << PathOf(seen[i].item->node)
                                       << ") and \"" << seen[j].item->text << "\" (" << PathOf(seen[j].item->node)
                                       << ") are drawn over each other";
      }
    }
  }

  WindowScreens screens;
  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<DrawListBuilder> builder;
  std::unique_ptr<Canvas2> withText = std::make_unique<Canvas2>();
  std::unique_ptr<Canvas2> withoutText = std::make_unique<Canvas2>();
};

TEST_P(ScreenLegibility, EveryTextOnEveryScreenStandsOutAndNoneCoversAnother) {
  for (const std::string& slot : GameGUI::SlotNames()) {
    // The fight and its pause screen are checked over each stage, below.
    if (slot == "battleGUI" || slot == "pauseScreen") continue;
    SCOPED_TRACE(slot);
    Check(slot);
  }
}

// A fight on every stage, in a versus fight and in training, with Debug's Win and
// Lose buttons: the names, timer, round call, buttons and key legend over the
// stage's picture, then the pause panel over the fight.
TEST_P(ScreenLegibility, TheFightAndItsPauseStandOutOnEveryStage) {
  Prefs().SetInt(kDebugModeKey, 1);
  GlobalInfo& config = FightHub::config();
  config.gameGUI.loadingBattleScreen = nullptr;  // straight into the fight
  for (const StageOptions& stage : config.stages) {
    for (GameMode mode : {GameMode::VersusMode, GameMode::TrainingRoom}) {
      const std::string what = stage.stageName + (mode == GameMode::TrainingRoom ? " in training" : "");
      SCOPED_TRACE(what);
      FightHub::gameMode() = mode;
      config.player1Character = config.characters[0].get();
      config.player2Character = config.characters[1].get();
      FightHub::SetStage(&stage);
      FightHub::StartGame(0);
      // The round's call while it is up, then the fight under way.
      BattleGUI* fight = nullptr;
      for (int i = 0; i < 600 && !(fight && fight->roundText && !fight->roundText->text.empty()); ++i) {
        screens.h.Frame();
        fight = CurrentBattleGUI();
      }
      ASSERT_NE(fight, nullptr);
      ASSERT_FALSE(fight->roundText->text.empty()) << "the round is called";
      CheckShown(what + ": the round call");
      screens.h.RunFor(3);
      CheckShown(what);
      FightHub::PauseGame(true);
      FightHub::ShowScreen(config.gameGUI.pauseScreen);
      screens.h.RunFor(1);
      ASSERT_TRUE(FightHub::IsGamePaused());
      GameScreen* pause = screens.h.screen();
      ASSERT_TRUE(pause && pause != fight) << "the pause panel is up";
      CheckShown(what + ": paused", &pause->node());
      FightHub::PauseGame(false);
      FightHub::gameMode() = GameMode::None;
      FightHub::StartMainMenuScreen(0);
      screens.h.RunFor(1.5);
    }
  }
}

// The first start's privacy consent, before the main scene.
class ConsentLegibility : public ScreenLegibility {
 protected:
  ConsentLegibility() : ScreenLegibility(true) {}
};

TEST_P(ConsentLegibility, TheConsentPanelsTextsStandOut) {
  screens.h.RunFor(0.5);
  ASSERT_TRUE(screens.h.game().engine.sceneRoot().Find("Canvas/ConsentPanel"));
  CheckShown("consent");
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsentLegibility, ::testing::Values("English", "Español"),
                         [](const auto& info) { return info.index == 0 ? std::string("English") : std::string("Spanish"); });

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLegibility, ::testing::Values("English", "Español"),
                         [](const auto& info) { return info.index == 0 ? std::string("English") : std::string("Spanish"); });

}  // namespace
}  // namespace brawlnova
