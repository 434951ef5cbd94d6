/*
 * Turns real game screens into draw lists and checks what would reach the window: where texts,
 * pictures and figures lie, how they fit their boxes, and which colours and poses they have.
 * WindowScreens runs the game and opens a screen, DrawListBuilder turns its nodes into items, and
 * the tests search those items by kind, picture name or node. A builder remembers things from one
 * build to the next, such as hits and the progress of a move, so repeated builds with the same one
 * are successive frames, each given the time that has passed. The last tests check the picture
 * book, the poses and the tinting, partly without any screen.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <tuple>

#include "draw_list/draw_list_builder.h"
#include "draw_list/figure.h"
#include "draw_list/picture_book.h"
#include "draw_list/window_screens.h"
#include "framework/fight/fight.h"
#include "platform/ads/ad_network.h"
#include "platform/game_service/sign_in_service.h"
#include "platform/ui/widgets.h"
#include "progression/combo_shop_manager.h"
#include "shops/character_selection_control.h"

namespace brawlnova {
namespace {

using testing::WindowScreens;

// The rectangle of a node in window pixels, as the builder lays it out.
DrawRect NodeBox(const Node& node) {
  // Looks for the nearest canvas, starting at the node itself, and uses its scale to turn layout
  // units into pixels: at scale 1.5 a box of 10, 20, 100, 40 becomes 15, 30, 150, 60. Without a
  // canvas the scale is 1. The node needs a RectTransform, and the answer reflects the layout as
  // it stands, so call it after the build it is compared with.
  const Canvas* canvas = nullptr;
  for (const Node* n = &node; n && !canvas; n = n->parent()) canvas = n->GetComponent<Canvas>();
  const float scale = canvas ? canvas->scale : 1;
  const Rect& r = node.GetComponent<RectTransform>()->rect;
  return DrawRect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// A window shape to test. The name becomes the last part of the test's name, so it has to be
// letters and digits without spaces.
struct Aspect {
  const char* name;
  float width, height;
};

// 16:9, a tall phone at 19.5:9 and 4:3.
const Aspect kAspects[] = {{"Wide", 1280, 720}, {"TallPhone", 1560, 720}, {"Classic", 960, 720}};

// Runs each of its tests once per window shape, with a game of its own in screens. Build draws the
// current screen at that shape, and CheckTexts can then be applied to any list it gives.
class DrawListAtAspect : public ::testing::TestWithParam<Aspect> {
 protected:
  DrawList Build() {
    // A new builder for every call, so nothing carries over between two lists; tests that need
    // fighter spots or a running move keep their own builder instead.
    DrawListBuilder builder(screens.book);
    DrawList list;
    builder.Build(screens.h.engine(), GetParam().width, GetParam().height, 1.0 / 60, list);
    return list;
  }
  // Every text line inside its label's box; a button's label inside the button.
  // Returns the number of button labels seen.
  int CheckTexts(const DrawList& list) {
    int buttonLabels = 0;
    for (const DrawItem& item : list.items) {
      // Texts without a node belong to no label, so there is no box to hold them to.
      if (item.kind != DrawItem::Kind::Text || !item.node) continue;
      const DrawRect box = NodeBox(*item.node);
      // One pixel of slack, for rounding in the text's measures.
      EXPECT_TRUE(box.Contains(item.rect, 1.0f))
          << "\"" << item.text << "\" of " << item.node->name() << " leaves its box: x " << item.rect.x << " w "
          << item.rect.w << " h " << item.rect.h << " in x " << box.x << " w " << box.w << " h " << box.h;
      const Node* parent = item.node->parent();
      // A button's label: a text of the button laid out over it (markers beside it are not).
      if (parent && parent->GetComponent<Button>() && parent->GetComponent<RectTransform>() &&
          NodeBox(*parent).Contains(DrawRect{box.x + box.w / 2, box.y + box.h / 2, 0, 0}, 0)) {
        ++buttonLabels;
        EXPECT_TRUE(NodeBox(*parent).Contains(item.rect, 1.0f)) << "\"" << item.text << "\" outside its button";
      }
    }
    return buttonLabels;
  }
  WindowScreens screens;
};

TEST_P(DrawListAtAspect, MainMenuButtonsShowTheirTextsInsideThem) {
  screens.MainMenu();
  const DrawList list = Build();
  EXPECT_GE(CheckTexts(list), 10) << "every menu button has its label";
  bool versus = false, background = false;
  for (const DrawItem& item : list.items) {
    // Gathered over the whole list, since the order of the items does not matter here. The
    // background must be exactly as wide as the window.
    versus |= item.kind == DrawItem::Kind::Text && item.text == "Versus";
    background |= item.kind == DrawItem::Kind::Picture && item.picture == "menu_background" && item.rect.w == GetParam().width;
  }
  EXPECT_TRUE(versus);
  EXPECT_TRUE(background) << "the menu's picture fills the window";
}

// The signed-in player's picture is drawn as its pixels, in proportion inside its
// node beside the sign-in button; the labels still fit with a long name.
TEST_P(DrawListAtAspect, TheSignedInPlayersPictureShowsBesideTheName) {
  screens.MainMenu();
  SignInService* signIn = SignInService::Live();
  ASSERT_NE(signIn, nullptr);
  GameServiceSettings& profile = screens.h.game().gameService->settings();
  // Much longer than the place for it and with a letter outside ASCII, so it has to be fitted
  // before CheckTexts can pass.
  profile.displayName = "Maximiliano Alejandro de la Santísima Trinidad";
  // An 8 x 4 orange picture.
  const std::filesystem::path file = screens.h.dataFolder() / "wide.png";
  std::vector<std::uint8_t> orange;
  // 8 x 4 gives 32 pixels of four bytes each: red, green, blue and an opaque alpha.
  for (int i = 0; i < 32; ++i) orange.insert(orange.end(), {250, 140, 20, 255});
  // Cleared first and then given its version, as libpng's simplified interface requires of the
  // caller.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 4;
  image.format = PNG_FORMAT_RGBA;
  // The first 0 keeps the samples as they are; the second, for the row stride, tells libpng that
  // the rows follow each other without gaps.
  ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, orange.data(), 0, nullptr));
  // A file address, so the picture is loaded without any network.
  profile.imageUrl = "file://" + file.string();
  signIn->Login();
  // The picture arrives some frames after the login, so the test runs the game until it is there,
  // for at most 600 frames.
  for (int i = 0; i < 600 && !signIn->GetProfilePic(); ++i) screens.h.Frame();
  ASSERT_NE(signIn->GetProfilePic(), nullptr);
  // One more frame, so that the menu takes up the picture before the list is built.
  screens.h.Frame();
  const DrawList list = Build();
  CheckTexts(list);
  const DrawItem* pixels = nullptr;
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Pixels) pixels = &item;
  }
  ASSERT_NE(pixels, nullptr);
  // Compares pointers: the item refers to the very picture the service holds and not to a copy.
  EXPECT_EQ(pixels->pixels, signIn->GetProfilePic());
  ASSERT_NE(pixels->node, nullptr);
  EXPECT_EQ(pixels->node->name(), "SignInPicture");
  const DrawRect box = NodeBox(*pixels->node);
  EXPECT_TRUE(box.Contains(pixels->rect));
  // The picture is twice as wide as high: the full width, half the height, centred.
  EXPECT_NEAR(pixels->rect.w, box.w, 0.5f);
  // For a box of 40 x 40, the 2 to 1 picture is drawn 40 x 20 with 10 pixels free above and below.
  // Stretched to the box it would be 40 high.
  EXPECT_NEAR(pixels->rect.h, box.h / 2, 0.5f);
  EXPECT_NEAR(pixels->rect.y + pixels->rect.h / 2, box.y + box.h / 2, 0.5f);

  signIn->LogOut();
  // Lets the menu take the picture away; the list built after that must have no pixel item left.
  screens.h.Frame();
  const DrawList signedOut = Build();
  for (const DrawItem& item : signedOut.items) EXPECT_NE(item.kind, DrawItem::Kind::Pixels);
}

TEST_P(DrawListAtAspect, CharacterSelectionShowsEveryPortraitAsAPicture) {
  screens.CharacterSelection();
  const DrawList list = Build();
  CheckTexts(list);
  // A set, so a portrait drawn in two places counts once towards the ten asked for.
  std::set<std::string> portraits;
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Picture && item.picture.rfind("portrait_", 0) == 0) {
      portraits.insert(item.picture);
      EXPECT_GE(item.rect.x, -0.5f);
      EXPECT_LE(item.rect.right(), GetParam().width + 0.5f) << item.picture << " leaves the window";
    }
  }
  EXPECT_GE(portraits.size(), 10u) << "a page of portraits";
}

TEST_P(DrawListAtAspect, FightFrameHasStageFightersAndLifeBarsProportionalToLife) {
  screens.Fight();
  BattleGUI& gui = *CurrentBattleGUI();
  FighterInfo& p2 = *FightHub::config().player2Character;
  // Life is set directly to 30 percent and the HUD refreshed by hand. Running a frame instead
  // would let the fight go on and could change the life again.
  p2.currentLifePoints = static_cast<float>(p2.lifePoints) * 0.3f;
  gui.Refresh();
  DrawListBuilder builder(screens.book);
  DrawList list;
  builder.Build(screens.h.engine(), GetParam().width, GetParam().height, 1.0 / 60, list);
  CheckTexts(list);

  // Gives the width drawn for a node's box, or -1 if none was drawn, which makes the ratio below
  // negative and fails the check.
  const auto widthOf = [&](const Node* node) {
    for (const DrawItem& item : list.items) {
      if (item.node == node && item.kind == DrawItem::Kind::Box) return item.rect.w;
    }
    return -1.0f;
  };
  // The bar's node is the coloured part; its parent is the full length, so the quotient of the two
  // widths is the share of life shown.
  const float back1 = NodeBox(*gui.player1LifeBar->node().parent()).w;
  const float back2 = NodeBox(*gui.player2LifeBar->node().parent()).w;
  // Worked out from the fighter instead of taken as 1, so the check holds even if player 1 has
  // already been hit.
  const float life1 = static_cast<float>(FightHub::config().player1Character->currentLifePoints) /
                      static_cast<float>(FightHub::config().player1Character->lifePoints);
  EXPECT_NEAR(widthOf(&gui.player1LifeBar->node()) / back1, life1, 0.02f);
  EXPECT_NEAR(widthOf(&gui.player2LifeBar->node()) / back2, 0.3f, 0.02f);

  int figures = 0;
  bool stage = false;
  for (const DrawItem& item : list.items) {
    stage |= item.kind == DrawItem::Kind::Picture && item.picture == FightHub::config().stages[0].screenshot;
    if (item.kind == DrawItem::Kind::Figure && item.picture == "fighter") ++figures;
    // The arena's text form marks itself with a bar character; finding one would mean that it is
    // drawn as well as the figures.
    EXPECT_FALSE(item.kind == DrawItem::Kind::Text && item.text.find('|') != std::string::npos)
        << "the text side view is replaced by figures";
  }
  EXPECT_TRUE(stage);
  EXPECT_EQ(figures, 2);
  const auto& spots = builder.fighterSpots();
  EXPECT_LT(spots[0].footX, spots[1].footX) << "player 1 starts on the left";
  for (const auto& spot : spots) {
    EXPECT_GT(spot.footX, 0);
    EXPECT_LT(spot.footX, GetParam().width);
    // In a window 720 high a fighter has to be 240 pixels tall, give or take 36. The width plays
    // no part, so all three shapes expect the same size.
    EXPECT_NEAR(spot.height, GetParam().height / 3, GetParam().height * 0.05f) << "figures scale with the height";
  }
}

// The horizontal extent of a figure's shapes, in window pixels.
std::pair<float, float> ShapesSpan(const std::vector<Shape>& shapes) {
  // The ends start far out on the wrong side, so the first shape replaces both; with no shapes
  // they stay 1e9 and -1e9.
  float lo = 1e9f, hi = -1e9f;
  for (const Shape& shape : shapes) {
    // A line's points lie on its middle, so half its width is added on both sides: from 10 to 50
    // with a width of 6 it covers 7 to 53.
    const float grow = shape.kind == Shape::Kind::Line ? shape.width / 2 : 0;
    if (shape.kind == Shape::Kind::Circle) {
      lo = std::min(lo, shape.center.x - shape.radius);
      hi = std::max(hi, shape.center.x + shape.radius);
    } else if (shape.kind == Shape::Kind::Rect) {
      lo = std::min(lo, shape.rect.x);
      hi = std::max(hi, shape.rect.right());
    }
    for (const DrawPoint& p : shape.points) {
      lo = std::min(lo, p.x - grow);
      hi = std::max(hi, p.x + grow);
    }
  }
  return {lo, hi};
}

// Both shops show their fighter model as a figure in the model's place, clear of every
// text; the cloth shop's in the cloth tried on, the combo shop's playing the combo.
TEST_P(DrawListAtAspect, TheShopsDrawTheirPreviewModelDressedAndPlayingTheMove) {
  // Gives the preview figure or null. The pointer leads into the list, so it must be fetched again
  // after each build.
  const auto previewOf = [](const DrawList& list) -> const DrawItem* {
    for (const DrawItem& item : list.items) {
      if (item.kind == DrawItem::Kind::Figure && item.picture == "preview") return &item;
    }
    return nullptr;
  };
  for (const bool comboShop : {false, true}) {
    SCOPED_TRACE(comboShop ? "combo shop" : "cloth shop");
    if (comboShop) FightHub::StartComboShopScreen({});
    else FightHub::StartClothShopScreen({});
    // Gives the shop time to open and to load its fighter model before the control is looked up.
    screens.h.Frames(40);
    auto* control = screens.h.engine().sceneRoot().GetComponentInChildren<CharacterSelectionControl>();
    ASSERT_TRUE(control && control->p1Model);
    DrawListBuilder builder(screens.book);
    DrawList list;
    builder.Build(screens.h.engine(), GetParam().width, GetParam().height, 1.0 / 60, list);
    CheckTexts(list);
    const DrawItem* figure = previewOf(list);
    ASSERT_NE(figure, nullptr) << "no fighter in the shop";
    ASSERT_EQ(figure->node, control->p1Model);
    // The model's own box, read after the build; the figure and, separately, its outermost shapes
    // have to stay within it.
    const DrawRect place = NodeBox(*control->p1Model);
    EXPECT_GT(place.h, GetParam().height * 0.2f);
    EXPECT_TRUE(place.Contains(figure->rect, 1.0f)) << "figure x " << figure->rect.x << " y " << figure->rect.y;
    const auto [left, right] = ShapesSpan(figure->figure);
    EXPECT_GE(left, place.x - 0.5f);
    EXPECT_LE(right, place.right() + 0.5f);
    for (const DrawItem& item : list.items) {
      if (item.kind != DrawItem::Kind::Text) continue;
      // Overlap in width times overlap in height. Each is held at 0 or more, so rectangles apart
      // in both directions do not multiply two negatives into a positive; touching edges give 0
      // and pass.
      EXPECT_LE(std::max(0.0f, std::min(item.rect.right(), figure->rect.right()) - std::max(item.rect.x, figure->rect.x)) *
                    std::max(0.0f, std::min(item.rect.bottom(), figure->rect.bottom()) - std::max(item.rect.y, figure->rect.y)),
                0.0f)
          << "\"" << item.text << "\" under the figure";
    }
    if (!comboShop) {
      // A body cloth tried on colours the figure's shirt.
      const std::string& model = control->p1Model->GetComponent<PreviewModel>()->model;
      // Finds the fighter whose model is on show, since the cloth tried on has to come from that
      // fighter's own collection.
      const CharacterInfo* owner = nullptr;
      for (const auto& c : FightHub::config().characters)
        if (c->characterModel == model) owner = c.get();
      ASSERT_NE(owner, nullptr);
      ASSERT_GE(owner->clothCollection.bodyItems.size(), 2u);
      const std::string& material = owner->clothCollection.bodyItems[1].material;
      control->ChangeBodyMaterial(material);
      // Works out the colour to expect as a wearer of these clothes would get it: the model's kit
      // first, then every material now on the mesh in turn.
      FighterKit kit = screens.book.KitForModel(model);
      for (const std::string& m : control->p1Model->GetComponent<SkinnedMesh>()->materials) screens.book.Wear(kit, model, m);
      // Built again with the same builder, so this is the next frame of the same preview and shows
      // that a change of cloth is picked up.
      builder.Build(screens.h.engine(), GetParam().width, GetParam().height, 1.0 / 60, list);
      ASSERT_NE(previewOf(list), nullptr);
      const auto& shapes = previewOf(list)->figure;
      EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.color == kit.body; }))
          << "the cloth tried on is not worn";
    } else {
      // Playing a combo: struck, the figure reaches further than standing in its guard.
      const std::string clip = FightHub::config().comboShopManager.combos1.front().move.animationClip;
      control->PlayComboPreview(clip);
      // A new builder, so the combo is followed from its beginning: the first build is 0.01
      // seconds in, the second half a second later.
      DrawListBuilder playing(screens.book);
      playing.Build(screens.h.engine(), GetParam().width, GetParam().height, 0.01, list);
      const auto start = ShapesSpan(previewOf(list)->figure);
      playing.Build(screens.h.engine(), GetParam().width, GetParam().height, 0.5, list);
      ASSERT_NE(previewOf(list), nullptr);
      const auto struck = ShapesSpan(previewOf(list)->figure);
      // The struck figure has to be over 15 percent wider than at the start: from 100 pixels, more
      // than 115. Even then it must stay inside the model's box.
      EXPECT_GT(struck.second - struck.first, (start.second - start.first) * 1.15f) << "the combo is not played";
      EXPECT_GE(struck.first, place.x - 0.5f);
      EXPECT_LE(struck.second, place.right() + 0.5f);
    }
  }
}

// Makes three tests of each TEST_P above, and uses the name of the shape instead of a bare number,
// so a failure shows which window it happened in.
INSTANTIATE_TEST_SUITE_P(Aspects, DrawListAtAspect, ::testing::ValuesIn(kAspects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawListFight, AHitMakesASparkAndAHeavyOneShakesTheView) {
  WindowScreens screens;
  screens.Fight();
  DrawListBuilder builder(screens.book);
  DrawList list;
  // Draws the scene before the hit. Its ground line is the unshaken one that the shaken view is
  // compared with.
  builder.Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
  const float groundBefore = builder.fighterSpots()[1].groundY;
  // Player 1's header lands on player 2's head, as the HUD records it.
  FighterInfo& p2 = *FightHub::config().player2Character;
  // The hit is put together by hand: a fifth of the life is taken, and the arena view's record is
  // filled in as the HUD would do it. No frame is run, so the fight itself does not move.
  p2.currentLifePoints -= static_cast<float>(p2.lifePoints) * 0.2f;
  BattleGUI& gui = *CurrentBattleGUI();
  const FightState state = gui.fight()->State();
  ArenaHit& hit = gui.arenaView->hit;
  hit.attacker = 1;
  // A little to player 1's side of player 2's place, as a share of the stage width like the
  // fighters' own positions.
  hit.x = (state.fighters[1].x - 0.2f) / state.stageWidth;
  hit.height = 0.88f;
  hit.heavy = true;
  hit.stepsLeft = 30;
  builder.Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
  ASSERT_EQ(builder.hits().size(), 1u);
  EXPECT_TRUE(builder.hits()[0].heavy);
  // Player 2 has life left after losing a fifth, so the hit counts as heavy but not as a
  // knock-out.
  EXPECT_FALSE(builder.hits()[0].knockOut);
  const DrawItem* spark = nullptr;
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Figure && item.picture == "spark") spark = &item;
  }
  ASSERT_NE(spark, nullptr);
  // On the fighter hit, at its head: nearer player 2's feet than player 1's, high up.
  const auto& spots = builder.fighterSpots();
  const float sparkX = spark->rect.x + spark->rect.w / 2, sparkY = spark->rect.y + spark->rect.h / 2;
  EXPECT_LT(std::fabs(sparkX - spots[1].footX), std::fabs(sparkX - spots[0].footX));
  // The hit's height is a share of the figure: for one 240 pixels tall, 0.88 puts the spark about
  // 211 above the ground, with 14 pixels of leeway. Window coordinates grow downwards, hence the
  // subtraction.
  EXPECT_NEAR(sparkY, spots[1].groundY - spots[1].height * 0.88f, spots[1].height * 0.06f);
  EXPECT_NE(builder.fighterSpots()[1].groundY, groundBefore) << "the view shakes";
  // The record is still in the arena view for this build, yet the hit must not be reported a
  // second time.
  builder.Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
  EXPECT_TRUE(builder.hits().empty()) << "a hit is told once";
}

// The colours a figure is drawn in.
std::set<std::tuple<int, int, int>> FigureColours(const DrawItem& item) {
  std::set<std::tuple<int, int, int>> colours;
  // The alpha is left out, so two shapes that differ in nothing but transparency count as one
  // colour.
  for (const Shape& s : item.figure) colours.insert({s.color.r, s.color.g, s.color.b});
  return colours;
}

// A fighter against itself: the second changes into a shirt of its own, so the player
// can tell the two apart; two fighters whose shirts differ keep them.
TEST(DrawListFight, InAMirrorMatchTheSecondFighterWearsAnotherShirt) {
  struct Case {
    size_t player1, player2;
    bool mirror;
  };
  // A game of its own for every pair, since the fighters are chosen when the fight is opened. The
  // last pair is the control: different fighters, so no change of shirt.
  for (const Case c : {Case{0, 0, true}, Case{3, 3, true}, Case{0, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << c.player1 << " against " << c.player2);
    WindowScreens screens;
    screens.Fight(c.player1, c.player2);
    DrawListBuilder builder(screens.book);
    DrawList list;
    builder.Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
    // Pointers into list.items, which hold until the list is built again.
    std::vector<const DrawItem*> figures;
    for (const DrawItem& item : list.items) {
      if (item.kind == DrawItem::Kind::Figure && item.picture == "fighter") figures.push_back(&item);
    }
    ASSERT_EQ(figures.size(), 2u);
    // The figure standing at player 1's spot is player 1's.
    const float p1x = builder.fighterSpots()[0].footX;
    auto mid = [](const DrawItem* f) { return f->rect.x + f->rect.w / 2; };
    // The order of the two figures in the list is not relied on: if the second stands nearer to
    // player 1's spot, they are exchanged.
    if (std::fabs(mid(figures[1]) - p1x) < std::fabs(mid(figures[0]) - p1x)) std::swap(figures[0], figures[1]);
    const auto& config = FightHub::config();
    const FighterKit shirt1 = screens.book.KitFor(*config.characters[c.player1]);
    const FighterKit shirt2 = screens.book.KitFor(*config.characters[c.player2]);
    const std::tuple<int, int, int> body1{shirt1.body.r, shirt1.body.g, shirt1.body.b};
    const std::tuple<int, int, int> body2{shirt2.body.r, shirt2.body.g, shirt2.body.b};
    EXPECT_TRUE(FigureColours(*figures[0]).count(body1)) << "player 1 keeps its shirt";
    // Shape by shape (a home and an away shirt may swap the same two colours).
    auto inOrder = [](const DrawItem* f) {
      // Keeps one colour per shape in drawing order. As plain sets, two shirts made of the same
      // two colours the other way round would look equal.
      std::vector<std::tuple<int, int, int>> colours;
      for (const Shape& s : f->figure) colours.push_back({s.color.r, s.color.g, s.color.b});
      return colours;
    };
    if (c.mirror) EXPECT_NE(inOrder(figures[0]), inOrder(figures[1]));
    else EXPECT_TRUE(FigureColours(*figures[1]).count(body2)) << "player 2 keeps its shirt";
  }
}

// A whole round between two computers, knock-out and knock-back included: at every
// frame both fighters are drawn whole inside the picture.
TEST(DrawListFight, BothFightersStayWholeInTheViewThroughAKnockOut) {
  WindowScreens screens;
  screens.Fight();
  DrawListBuilder builder(screens.book);
  DrawList list;
  bool knockedOut = false;
  // At most 90 seconds of play at 60 frames a second; it ends with the frame in which the round is
  // over.
  for (int frame = 0; frame < 60 * 90 && !knockedOut; ++frame) {
    screens.h.Frame();
    BattleGUI* gui = CurrentBattleGUI();
    ASSERT_NE(gui, nullptr);
    knockedOut = gui->fight()->State().phase == FightPhase::RoundOver;
    // Every third frame is drawn to save time, plus the one that ends the round. The time step of
    // 3 / 60 makes up for the frames left out.
    if (frame % 3 != 0 && !knockedOut) continue;
    builder.Build(screens.h.engine(), 1280, 720, 3.0 / 60, list);
    int figures = 0;
    for (const DrawItem& item : list.items) {
      if (item.kind != DrawItem::Kind::Figure || item.picture != "fighter") continue;
      ++figures;
      const auto [lo, hi] = ShapesSpan(item.figure);
      // Measured on the shapes and not on the item's rectangle, so an arm or leg reaching past the
      // edge is noticed.
      EXPECT_GE(lo, 0) << "frame " << frame;
      EXPECT_LE(hi, 1280) << "frame " << frame;
    }
    EXPECT_EQ(figures, 2);
  }
  ASSERT_TRUE(knockedOut) << "the round never ended";
}

// Knocked out against a wall, a fighter lies with its length towards the wall: the
// view still holds it whole, and both fighters, at every window shape.
TEST(DrawListFight, AFighterKnockedDownAtTheWallStaysWholeInTheView) {
  for (const Aspect& aspect : kAspects) {
    SCOPED_TRACE(aspect.name);
    WindowScreens screens;
    screens.Fight();
    Fight& fight = *CurrentBattleGUI()->fight();
    // Saving, changing and restoring a snapshot is how the fighters are put where the test wants
    // them: player 1 at the left wall and player 2 one unit away.
    FightSnapshot snapshot = fight.Save();
    snapshot.fighters[0].x = Fight::kWallMargin;
    snapshot.fighters[1].x = Fight::kWallMargin + 1.0f;
    ASSERT_TRUE(fight.Restore(snapshot));
    // Set after the restore, so whatever life the snapshot holds cannot undo it. The next frame
    // then finds player 1 without life.
    FightHub::config().player1Character->currentLifePoints = 0;
    DrawListBuilder builder(screens.book);
    DrawList list;
    // Draws each of the 60 frames, so that the fall is blended through to the fighter lying down.
    // Just the last list is examined afterwards.
    for (int frame = 0; frame < 60; ++frame) {
      screens.h.Frame();
      builder.Build(screens.h.engine(), aspect.width, aspect.height, 1.0 / 60, list);
    }
    ASSERT_EQ(fight.State().phase, FightPhase::RoundOver);
    int figures = 0;
    for (const DrawItem& item : list.items) {
      if (item.kind != DrawItem::Kind::Figure || item.picture != "fighter") continue;
      ++figures;
      const auto [lo, hi] = ShapesSpan(item.figure);
      EXPECT_GE(lo, 0);
      EXPECT_LE(hi, aspect.width);
    }
    EXPECT_EQ(figures, 2);
  }
}

// With the banner advert up, the key legend moves up: it must still clear the
// special-move buttons, at every window shape.
TEST(DrawListFight, TheKeyLegendClearsTheButtonsWithTheBannerUp) {
  GameOptions options;
  options.adsFill = 1;
  // Adverts answer when the test raises their pending events, so the moment the banner comes up is
  // under its control.
  options.steppedAdverts = true;
  WindowScreens screens(options);
  AdNetwork& network = *screens.h.game().adNetwork;
  // Waits slightly longer than an advert takes to load, so the banner's events are pending when
  // the loop looks for them.
  screens.h.RunFor(network.settings().loadLatency + 0.1);
  // The index moves on just for entries that are not the banner's: raising one takes it off the
  // list, and the next entry then stands at the same place.
  for (size_t i = 0; i < network.Pending().size();) {
    if (network.Pending()[i].starts_with("banner ")) network.Raise(i);
    else ++i;
  }
  screens.h.Frames(2);
  // Makes sure the banner is up before the fight is opened; without it the legend would not have
  // moved and the test would show nothing.
  ASSERT_TRUE(screens.h.IsActive("Adverts/Banner"));
  screens.Fight();
  BattleGUI& gui = *CurrentBattleGUI();
  // Switched on by hand, as both appear with a well-filled gauge in play. This is the fullest
  // layout the legend has to clear.
  gui.specialMoveButton1->SetActive(true);
  gui.specialMoveButton2->SetActive(true);
  ASSERT_NE(gui.keyLegend, nullptr);
  for (const Aspect& aspect : kAspects) {
    SCOPED_TRACE(aspect.name);
    DrawListBuilder builder(screens.book);
    DrawList list;
    builder.Build(screens.h.engine(), aspect.width, aspect.height, 1.0 / 60, list);
    std::vector<DrawRect> legend, buttons;
    for (const DrawItem& item : list.items) {
      if (item.node == gui.keyLegend && item.kind == DrawItem::Kind::Text) legend.push_back(item.rect);
      if (item.node && item.node->GetComponent<Button>() && item.kind == DrawItem::Kind::Picture &&
          item.node->parent() == gui.controllerLayout)
        buttons.push_back(item.rect);
    }
    ASSERT_FALSE(legend.empty());
    // Guards the loops below, which would pass unnoticed if the buttons were no longer found under
    // the controller layout.
    ASSERT_GE(buttons.size(), 10u);
    for (const DrawRect& line : legend) {
      for (const DrawRect& button : buttons) {
        // Two rectangles are apart if one ends before the other begins in at least one direction:
        // above, below, left or right. Half a pixel of overlap is let through.
        const bool apart = line.bottom() <= button.y + 0.5f || button.bottom() <= line.y + 0.5f ||
                           line.right() <= button.x + 0.5f || button.right() <= line.x + 0.5f;
        EXPECT_TRUE(apart) << "legend line at y " << line.y << "-" << line.bottom() << " meets a button at y " << button.y
                           << "-" << button.bottom();
      }
    }
  }
}

TEST(DrawListText, LongTextsWrapAndShrinkToStayInTheirBox) {
  const PictureBook book;
  DrawListBuilder builder(book);
  // The width of 1000 is ample, so the break can come from nothing but the newline in the text.
  EXPECT_EQ(builder.Wrap("UPGRADE\nSHOP", 20, false, 1000), (std::vector<std::string>{"UPGRADE", "SHOP"}));
  const std::vector<std::string> lines = builder.Wrap("Pick your fighter and take on the computer", 20, false, 150);
  // Asks for more than two lines, so the checks in the loop really see wrapped text.
  ASSERT_GT(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_LE(ApproximateTextWidth(line, 20, false), 150) << line;
    // The space at which a line was broken must not turn up at the start of the next, where it
    // would shift the text.
    EXPECT_FALSE(line.empty() || line.front() == ' ') << "cut at spaces";
  }
  // A word longer than the width is cut where it must be.
  for (const std::string& line : builder.Wrap("Oosterlindeoosterlinde", 20, false, 60))
    EXPECT_LE(ApproximateTextWidth(line, 20, false), 60) << line;

  WindowScreens screens;
  screens.MainMenu();
  Node* label = screens.h.game().screens.canvas->AddChild("Narrow");
  auto* rt = label->AddComponent<RectTransform>();
  // All anchors in one corner make sizeDelta the full size of the box: 120 x 40, whatever the size
  // of the canvas.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {120, 40};
  auto* text = label->AddComponent<Text>();
  text->text = "Championship congratulations";
  // One line at size 40 would already fill the height, and the two long words do not fit the
  // width, so the builder has to make the text smaller.
  text->fontSize = 40;
  DrawList list;
  builder.Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
  float lineHeights = 0;
  for (const DrawItem& item : list.items) {
    // Each item of the label is one line of its text; together their heights have to fit the 40 of
    // the box, with half a pixel of leeway.
    if (item.node != label) continue;
    EXPECT_LT(item.textSize, 40) << "shrunk to fit";
    EXPECT_LE(item.rect.right(), 120.5f);
    lineHeights += item.rect.h;
  }
  // Nothing drawn would also fit the box, so at least one line is required.
  EXPECT_GT(lineHeights, 0);
  EXPECT_LE(lineHeights, 40.5f);
}

// Every sprite the asset names (templates, portraits, stages, league arrows) has a picture.
TEST(PictureBookAsset, EverySpriteTheGameNamesHasAPicture) {
  WindowScreens screens;
  std::set<std::string> names;
  const AssetFiles files = AssetFiles::Embedded();
  // The second group catches the name itself. It needs at least one character, so sprites left
  // empty in a template are not looked for.
  const std::regex sprite(R"re("(sprite|upArrow|downArrow|equalArrow)": *"([^"]+)")re");
  for (const std::string& path : files.PathsUnder("templates/")) {
    // A reference into files, which stays alive through the loop as the regex iterators need:
    // their matches point into this text.
    const std::string& text = *files.Find(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sprite); it != std::sregex_iterator(); ++it)
      names.insert((*it)[2]);
  }
  for (const auto& c : FightHub::config().characters) names.insert(c->portrait);
  for (const auto& s : FightHub::config().stages) names.insert(s.screenshot);
  // Shows that names were really collected; with a pattern that no longer matches the templates,
  // the last check could pass on very few.
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) EXPECT_NE(screens.book.Find(name), nullptr) << name;
}

TEST(PictureBookAsset, PortraitsCarryTheFightersInitialsAndNumber) {
  WindowScreens screens;
  const CharacterInfo& emile = *FightHub::config().characters[2];
  // Fixes which fighter stands at place 2, since the initials below depend on the name.
  ASSERT_EQ(emile.characterName, "Émile Dartigue");
  // É takes two bytes in UTF-8, so the initials have to be cut by whole characters; taking the
  // first byte alone would give broken text.
  EXPECT_EQ(Initials(emile.characterName), "ÉD");
  const std::vector<Shape>* portrait = screens.book.Find(emile.portrait);
  ASSERT_NE(portrait, nullptr);
  std::set<std::string> texts;
  for (const Shape& s : *portrait) {
    if (s.kind == Shape::Kind::Text) texts.insert(s.text);
  }
  EXPECT_TRUE(texts.count("ÉD"));
  EXPECT_TRUE(texts.count(std::to_string(screens.book.KitForModel(emile.characterModel).number)));
  // Two fighters' portraits differ in colour: each is drawn from its own kit.
  EXPECT_NE((*screens.book.Find(FightHub::config().characters[0]->portrait))[0].color, (*portrait)[0].color);
}

TEST(PictureBookKit, ClothesChangeTheHeadBodyAndFeetColours) {
  WindowScreens screens;
  const CharacterInfo& fighter = *FightHub::config().characters[0];
  const FighterKit home = screens.book.KitFor(fighter);
  // Wear changes the kit it is given, so each trial starts from a copy and home stays as the
  // measure for all of them.
  FighterKit away = home;
  screens.book.Wear(away, fighter.characterModel, fighter.clothCollection.bodyItems[1].material);
  EXPECT_NE(away.body, home.body);
  EXPECT_EQ(away.feet, home.feet);
  FighterKit neon = home;
  screens.book.Wear(neon, fighter.characterModel, fighter.clothCollection.footItems[1].material);
  EXPECT_NE(neon.feet, home.feet);
  EXPECT_EQ(neon.body, home.body);
  EXPECT_GT(home.head.a, 0) << "the headband is worn by default";
  FighterKit unknown = home;
  // A material that matches nothing leaves the body and feet as they were.
  screens.book.Wear(unknown, fighter.characterModel, "cape_gold_00");
  EXPECT_EQ(unknown.body, home.body);
  EXPECT_EQ(unknown.feet, home.feet);
}

TEST(PictureBookLoad, ADamagedDescriptionNamesWhatIsWrong) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each description is wrong in one respect, and the message has to name the place as well as the
  // fault. 1e300 is a valid JSON number but beyond a float's range, so it is refused like a
  // rectangle with a missing value.
  const Case cases[] = {
      {"[1]", "not a JSON object"},
      {R"({"pictures": {"x": [{"rect": [0, 0, 1], "color": "#ffffff"}]}})", "pictures.x[0]: \"rect\" is [x, y, w, h]"},
      {R"({"pictures": {"x": [{"circle": [0, 0, 1], "color": "mauve"}]}})", "unknown colour \"mauve\""},
      {R"({"pictures": {"x": [{"blob": 1}]}})", "a shape is a rect, circle, poly, line or text"},
      {R"({"pictures": {"x": [{"poly": [[0, 0], [1, 1]]}]}})", "at least three points"},
      {R"({"portrait": []})", "kits has no entry for model_00"},
      // A member of the wrong type is refused with its path, never thrown past the loader.
      {R"({"pictures": {"x": [{"rect": [0, 0, 1, 1], "radius": "round"}]}})", "pictures.json: pictures.x[0].radius: expected a number"},
      {R"({"pictures": {"x": [{"line": [0, 0, 1, 1], "width": [2]}]}})", "pictures.json: pictures.x[0].width: expected a number"},
      {R"({"pictures": {"x": [{"text": "A", "box": [0, 0, 1, 1], "bold": 1}]}})", "pictures.json: pictures.x[0].bold: expected true or false"},
      {R"({"pictures": {"x": [{"rect": [0, 0, 1, 1], "square": "yes"}]}})", "pictures.json: pictures.x[0].square: expected true or false"},
      {R"({"pictures": {"x": [{"rect": [0, 0, 1e300, 1]}]}})", "pictures.json: pictures.x[0]: \"rect\" is [x, y, w, h]"},
      {R"({"pictures": {"x": {"rect": [0, 0, 1, 1]}}})", "pictures.json: pictures.x: a picture is a list of shapes"},
      {R"({"portrait": {"rect": [0, 0, 1, 1]}, "kits": {"model_00": {}}})", "pictures.json: portrait: a picture is a list of shapes"},
      {R"({"kits": [1, 2]})", "pictures.json: kits: expected an object"},
      {R"({"kits": {"model_00": {"number": "ten"}}})", "pictures.json: kits.model_00.number: expected a whole number"},
      {R"({"movePoses": {"Jab": 3}})", "pictures.json: movePoses.Jab: expected a pose name"},
  };
  WindowScreens screens;
  // One fighter is enough: the entry found missing is then that fighter's model_00.
  std::vector<const CharacterInfo*> fighters{FightHub::config().characters[0].get()};
  for (const Case& c : cases) {
    // A fresh book for every case, so nothing from an earlier attempt can affect the next.
    PictureBook book;
    std::string error;
    EXPECT_FALSE(book.Load(c.json, fighters, error)) << c.json;
    // Searches for a part of the message, so most rows can leave out the file name in front, while
    // others check it too.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(FigurePose, StatesPickTheirPosesAndTheAnimatorBlendsTowardsThem) {
  MoveInfo jab;
  // Ten frames in all: four to wind up, two that strike and four to recover. Frame 5 is therefore
  // a striking one, and frame 2 lies halfway through the wind-up.
  jab.startUpFrames = 4;
  jab.activeFrames = 2;
  jab.recoveryFrames = 4;
  FighterState f;
  f.action = FighterAction::Attacking;
  f.move = &jab;
  f.movePhase = MovePhase::Active;
  f.moveFrame = 5;
  // The first flag says that the fighter has won and the second that it is knocked down; with
  // neither, an active move gives exactly the key pose of its strike.
  EXPECT_EQ(TargetPose(f, "kick", false, false, 0).angle, KeyPose("kick").angle);
  f.movePhase = MovePhase::StartUp;
  f.moveFrame = 2;
  const Pose windUp = TargetPose(f, "kick", false, false, 0);
  EXPECT_GT(windUp[Pose::FrontThigh], KeyPose("idle")[Pose::FrontThigh]);
  EXPECT_LT(windUp[Pose::FrontThigh], KeyPose("kick")[Pose::FrontThigh]) << "on its way to the strike";
  // Being knocked down goes before the move: the fighter is still set to attack here, yet it lies
  // on the ground.
  EXPECT_GT(TargetPose(f, "kick", false, true, 0)[Pose::Fall], 1.0f) << "knocked down lies on the ground";
  // The move is left in place on purpose to show that the action decides the pose, not the
  // presence of a move.
  f.action = FighterAction::Guarding;
  EXPECT_EQ(TargetPose(f, "kick", false, false, 0).angle, KeyPose("guard").angle);
  EXPECT_GT(TargetPose(f, "kick", true, false, 0)[Pose::FrontUpperArm], 2.5f) << "the winner raises an arm";

  FigureAnimator animator;
  // Puts the animator into the idle pose first, so the next step has a known pose to start from.
  animator.Advance(KeyPose("idle"), 1.0f / 60);
  const Pose& step = animator.Advance(KeyPose("punch"), 1.0f / 60);
  EXPECT_GT(step[Pose::FrontUpperArm], KeyPose("idle")[Pose::FrontUpperArm]);
  EXPECT_LT(step[Pose::FrontUpperArm], KeyPose("punch")[Pose::FrontUpperArm]) << "blended, not snapped";
  // Half a second more at 60 frames a second, by which time the blend has to be within 0.01 of the
  // punch.
  for (int i = 0; i < 30; ++i) animator.Advance(KeyPose("punch"), 1.0f / 60);
  EXPECT_NEAR(animator.pose()[Pose::FrontUpperArm], KeyPose("punch")[Pose::FrontUpperArm], 0.01f);
}

TEST(FigurePose, AFigureStandsOnTheGroundInItsKitFacingItsWay) {
  FighterKit kit;
  // A colour unlikely to occur elsewhere in the figure, so finding it shows that the shirt was
  // taken from this kit.
  kit.body = {1, 2, 3, 255};
  // Returns left, right, top and bottom, in that order. Circles are counted for the top alone, and
  // line widths are ignored, so the tolerances below have to cover both.
  const auto extent = [](const std::vector<Shape>& shapes) {
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f, minY = 1e9f;
    for (const Shape& s : shapes) {
      for (const DrawPoint& p : s.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y), minY = std::min(minY, p.y);
      }
      if (s.kind == Shape::Kind::Circle) minY = std::min(minY, s.center.y - s.radius);
    }
    return std::array<float, 4>{minX, maxX, minY, maxY};
  };
  // Feet at x 500 on a ground line at 600, 300 pixels tall; the last argument is the way it faces,
  // 1 for right and -1 for left.
  const auto right = FigureShapes(KeyPose("punch"), kit, 500, 600, 300, 1);
  const auto left = FigureShapes(KeyPose("punch"), kit, 500, 600, 300, -1);
  const auto r = extent(right), l = extent(left);
  EXPECT_NEAR(r[3], 600, 20) << "feet on the ground";
  EXPECT_NEAR(r[2], 600 - 300, 45) << "about its height tall";
  // Compares the reach in front of the feet with the reach behind them.
  EXPECT_GT(r[1] - 500, 500 - r[0]) << "the punch reaches forwards";
  // If the punch ends at 640 when facing right, it has to end at 360 when facing left: 140 from
  // the middle both ways.
  EXPECT_NEAR(r[1] - 500, 500 - l[0], 1) << "mirrored when facing left";
  EXPECT_TRUE(std::any_of(right.begin(), right.end(), [&](const Shape& s) { return s.color == kit.body; }));
}

}  // namespace
}  // namespace brawlnova

namespace brawlnova {
namespace {

TEST(PictureTint, ShapesTakeTheImagesTintAsColourOrFilter) {
  Shape tinted;
  tinted.tint = Shape::Tint::Tint;
  Shape dark;
  dark.tint = Shape::Tint::Dark;
  Shape literal;
  literal.color = {200, 100, 50, 255};
  // One tint with grey channels and full alpha, one with white channels and half alpha, so the
  // effect on colour and on transparency can be told apart.
  const DrawColor grey{128, 128, 128, 255}, halfClear{255, 255, 255, 128};
  EXPECT_EQ(ShapeColor(tinted, grey, false), grey);
  // A dark shape takes 60 percent of the tint and keeps its alpha: 100, 200, 50 become 60, 120,
  // 30.
  EXPECT_EQ(ShapeColor(dark, DrawColor{100, 200, 50, 255}, false), (DrawColor{60, 120, 30, 255}));
  // With the last argument set, a fixed colour is multiplied by the tint: 200 x 128 / 255 is
  // 100.4, giving 100, and likewise 100 gives 50 and 50 gives 25.
  EXPECT_EQ(ShapeColor(literal, grey, true), (DrawColor{100, 50, 25, 255})) << "a greyed portrait";
  EXPECT_EQ(ShapeColor(literal, grey, false), literal.color) << "a picture whose tint is its base colour";
  EXPECT_EQ(ShapeColor(literal, halfClear, false).a, 128) << "the tint's alpha always fades";
  // One tinted shape is enough for the whole picture to count as taking the tint; with fixed
  // colours alone it does not.
  EXPECT_TRUE(TakesTint({literal, tinted}));
  EXPECT_FALSE(TakesTint({literal}));
}

}  // namespace
}  // namespace brawlnova
