/*
 * Checks the window's drawing, input and sound with no window on the screen. The fixture builds a
 * draw list from the running game, paints it with SDL's software renderer into a surface and reads
 * the pixels back, so a test must call Paint after a change before it looks at the list or the
 * picture. Colours are compared by distance, which leaves room for soft edges. Tests without the
 * fixture hand shapes, SDL events or sound data straight to one class and check what comes back.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>

#include "../draw_list/window_screens.h"
#include "platform/ui/event_system.h"
#include "window/figure_canvas.h"
#include "draw_list/raster.h"
#include "window/sdl_painter.h"
#include "window/synth.h"
#include "window/window_input.h"

namespace brawlnova {
namespace {

using testing::WindowScreens;

// The game painted by the software renderer into a 1280 x 720 picture in memory.
class OffscreenPainter : public ::testing::Test {
 protected:
  // SDL_ttf must be up before the fonts open, the renderer needs its surface, and the painter and
  // builder need what was made before them.
  OffscreenPainter() {
    EXPECT_EQ(TTF_Init(), 0);
    std::string error;
    fonts = std::make_unique<FontSet>();
    EXPECT_TRUE(fonts->Open(error)) << error;
    // RGBA32 puts the bytes in memory as R, G, B, A on any machine, which Pixel relies on.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    painter = std::make_unique<SdlPainter>(renderer, *fonts);
    builder = std::make_unique<DrawListBuilder>(screens.book, fonts->Measure());
  }
  // The painter goes before the renderer it draws with, and the renderer before the surface, which
  // a software renderer uses but doesn't own.
  ~OffscreenPainter() override {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    fonts.reset();  // fonts close before the font library does
    TTF_Quit();
  }
  // Draws the engine's present state as one frame of a sixtieth of a second. Presenting makes SDL
  // carry out any drawing still queued, so the surface is complete when Pixel reads it.
  void Paint() {
    builder->Build(screens.h.engine(), 1280, 720, 1.0 / 60, list);
    painter->Paint(list);
    SDL_RenderPresent(renderer);
  }
  // Rows are pitch bytes apart, which may be more than 1280 * 4. Callers must keep x and y inside
  // the picture.
  DrawColor Pixel(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return DrawColor{p[0], p[1], p[2], p[3]};
  }
  // Adds up the three channel differences, from 0 to 765, and leaves alpha out. For example, {255,
  // 214, 64} against {250, 210, 60} gives 5 + 4 + 4 = 13.
  static int Distance(DrawColor a, DrawColor b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  // Gives the first match in list order, or null. The pointer goes into list.items, so it must be
  // looked up again after the next Paint.
  const DrawItem* ItemOf(const Node* node, DrawItem::Kind kind) const {
    for (const DrawItem& item : list.items) {
      if (item.node == node && item.kind == kind) return &item;
    }
    return nullptr;
  }
  // Pixels inside a rectangle that are near a colour.
  int CountNear(const DrawRect& r, DrawColor color, int tolerance) const {
    int count = 0;
    // Clipping keeps Pixel inside the surface when a rectangle hangs over an edge; one wholly
    // outside counts 0.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(720, static_cast<int>(r.bottom())); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(1280, static_cast<int>(r.right())); ++x)
        count += Distance(Pixel(x, y), color) <= tolerance;
    return count;
  }

  // Declared before the builder, which is made from its book, so that the builder is destroyed
  // first.
  WindowScreens screens;
  std::unique_ptr<FontSet> fonts;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  std::unique_ptr<DrawListBuilder> builder;
  DrawList list;
};

TEST_F(OffscreenPainter, MenuButtonsHaveTheirColourAndTheirLabelsLetters) {
  screens.MainMenu();
  Paint();
  int buttons = 0;
  for (const DrawItem& label : list.items) {
    if (label.kind != DrawItem::Kind::Text || !label.node || !label.node->parent()) continue;
    const Node& button = *label.node->parent();
    const auto* image = button.GetComponent<Image>();
    const DrawItem* face = ItemOf(&button, DrawItem::Kind::Picture);
    if (!image || !face || !button.GetComponent<Button>() || !button.GetComponent<Button>()->interactable) continue;
    // The sample below lies four pixels inside the left edge, where the ring test also looks for
    // yellow, so a highlighted button might not show its tint there.
    if (button.GetComponent<Selectable>()->highlighted()) continue;
    ++buttons;
    // Left of the centred label, half way down, the button shows its tint.
    const DrawColor tint = face->color;
    const int x = static_cast<int>(face->rect.x + 4);
    const int y = static_cast<int>(face->rect.y + face->rect.h * 0.55f);
    EXPECT_LE(Distance(Pixel(x, y), tint), 30) << label.text << " at " << x << "," << y << " tint " << int(tint.r) << ","
                                                << int(tint.g) << "," << int(tint.b) << " pixel " << int(Pixel(x, y).r) << ","
                                                << int(Pixel(x, y).g) << "," << int(Pixel(x, y).b);
    // The label's letters: light pixels inside its line.
    EXPECT_GT(CountNear(label.rect, label.color, 60), 20) << label.text;
  }
  // Guards against a pass with nothing tested, since the filters above skip labels silently.
  EXPECT_GE(buttons, 8);
}

// A highlighted toggle is as plain to see as a highlighted button: the same thick
// yellow ring, here around its box; unlit, it shows no yellow at all.
TEST_F(OffscreenPainter, AHighlightedToggleOrSliderWearsTheButtonsRing) {
  FightHub::StartScreen(FightHub::config().gameGUI.optionsScreen, "optionsScreen", 0);
  screens.h.RunFor(2.5);
  Node* toggleNode = screens.h.Find("OptionsScreen/MainOptionPanel/MusicToggle");
  Node* buttonNode = screens.h.Find("OptionsScreen/MainOptionPanel/LanguageButton");
  ASSERT_TRUE(toggleNode && buttonNode);
  auto* toggle = toggleNode->GetComponent<Selectable>();
  auto* button = buttonNode->GetComponent<Selectable>();
  EventSystem& events = *screens.h.engine().eventSystem;
  const DrawColor yellow{255, 214, 64, 255};
  // The width of the yellow run crossing the left edge of the control's first box, half way down.
  const auto ringWidth = [&](const Node* node) {
    const DrawItem* box = ItemOf(node, DrawItem::Kind::Box);
    if (!box) box = ItemOf(node, DrawItem::Kind::Picture);
    if (!box) return -1;
    const int y = static_cast<int>(box->rect.y + box->rect.h / 2);
    int width = 0;
    for (int x = std::max(0, static_cast<int>(box->rect.x) - 12); x < static_cast<int>(box->rect.x) + 6; ++x) {
      width += Distance(Pixel(x, y), yellow) <= 40;
    }
    return width;
  };
  // Each change of selection is followed by a frame and a Paint, because ringWidth reads both the
  // list and the pixels of the last picture.
  events.SetSelected(button);
  screens.h.Frame();
  Paint();
  const int buttonRing = ringWidth(buttonNode);
  EXPECT_GE(buttonRing, 3) << "a highlighted button's ring";
  EXPECT_EQ(ringWidth(toggleNode), 0) << "an unlit toggle shows no ring";
  events.SetSelected(toggle);
  screens.h.Frame();
  Paint();
  ASSERT_TRUE(toggle->highlighted());
  EXPECT_GE(ringWidth(toggleNode), buttonRing) << "the toggle's ring is as thick as the button's";
  EXPECT_EQ(ringWidth(buttonNode), 0);
  // A slider's ring lies round its track, whose left end is its first box.
  Node* sliderNode = screens.h.Find("OptionsScreen/MainOptionPanel/QualitySlider");
  ASSERT_NE(sliderNode, nullptr);
  EXPECT_EQ(ringWidth(sliderNode), 0) << "an unlit slider shows no ring";
  events.SetSelected(sliderNode->GetComponent<Selectable>());
  screens.h.Frame();
  Paint();
  EXPECT_GE(ringWidth(sliderNode), buttonRing) << "the slider's ring is as thick as the button's";
}

TEST_F(OffscreenPainter, TheFightersStandWhereTheFightPutsThemInTheirKits) {
  screens.Fight();
  Paint();
  const auto& spots = builder->fighterSpots();
  for (int i = 0; i < 2; ++i) {
    const CharacterInfo& fighter =
        *AsCharacter(i == 0 ? FightHub::config().player1Character : FightHub::config().player2Character);
    const FighterKit kit = screens.book.KitFor(fighter);
    const auto& spot = spots[static_cast<size_t>(i)];
    // The shirt is at the chest, a third of the figure's height above the hips.
    const DrawRect chest{spot.footX - spot.height * 0.25f, spot.groundY - spot.height * 0.85f, spot.height * 0.5f,
                         spot.height * 0.4f};
    EXPECT_GT(CountNear(chest, kit.body, 24), 200) << "fighter " << i + 1;
    // A strip 40 wide, centred 1.2 heights to the left of fighter 1 or to the right of fighter 2.
    // With the same numbers it spans x 380 to 420 for fighter 1. It catches a shirt painted far
    // too wide.
    const DrawRect beside{spot.footX + (i == 0 ? -1 : 1) * spot.height * 1.2f - 20, chest.y, 40, chest.h};
    EXPECT_LT(CountNear(beside, kit.body, 24), 20) << "nothing of fighter " << i + 1 << " far behind it";
  }
}

TEST(Raster, ShapesCoverTheirAreaWithSoftEdges) {
  Raster raster(40, 20);
  raster.RoundRect(0, 0, 20, 20, 0, {255, 0, 0, 255});
  // The right edge lies at 30 + 5.3 = 35.3, part way through column 35, so the pixel at (35, 10)
  // must be partly covered.
  raster.Circle(30, 10, 5.3f, {0, 0, 255, 255});
  // Red is the lowest byte of the number and alpha the highest, so a shift by 24 leaves alpha.
  // Reading data() at each call shows the later cut too.
  const auto at = [&](int x, int y) { return raster.data()[y * 40 + x]; };
  EXPECT_EQ(at(10, 10) & 0xffffff, 0x0000ffu) << "red in memory byte order R, G, B, A";
  EXPECT_EQ(at(30, 10) >> 24, 0xffu);
  EXPECT_EQ(at(38, 1) >> 24, 0u) << "outside the circle stays clear";
  const std::uint32_t edge = at(35, 10) >> 24;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u) << "anti-aliased edge";
  EXPECT_FALSE(raster.Opaque());
  raster.CutRightOf(10);
  EXPECT_EQ(at(15, 10), 0u);
  EXPECT_NE(at(5, 10), 0u);
}

Shape Limb(DrawPoint a, DrawPoint b, float width) {
  Shape s;
  s.kind = Shape::Kind::Line;
  s.points = {a, b};
  s.width = width;
  s.color = {200, 30, 30, 255};
  return s;
}

TEST(FigureCanvas, NeighbouringShapesShareARunAndFarOnesDoNot) {
  // Each entry is the index just past a run's last shape, so {4} is one run of shapes 0 to 3.
  std::vector<size_t> ends;
  // A figure's limbs overlap: one buffer around all of them.
  const std::vector<Shape> body = {Limb({100, 100}, {100, 200}, 20), Limb({100, 120}, {140, 160}, 12),
                                   Limb({100, 200}, {80, 280}, 14), Limb({100, 200}, {120, 280}, 14)};
  FigureCanvas::Runs(body, ends);
  EXPECT_EQ(ends, (std::vector<size_t>{4}));
  // Marks spread across the arena: each drawn on its own, not one arena-wide buffer.
  std::vector<Shape> marks;
  for (int i = 0; i < 6; ++i) marks.push_back(Limb({300.0f * i, 600}, {300.0f * i - 10, 640}, 3));
  // The vector still holds the 4 from before, so Runs must replace its contents, not add to them.
  FigureCanvas::Runs(marks, ends);
  EXPECT_EQ(ends, (std::vector<size_t>{1, 2, 3, 4, 5, 6}));
}

TEST(FigureCanvas, DrawsSmoothOpaqueLimbsInStraightAlpha) {
  FigureCanvas canvas;
  // The line covers y 15.3 to 25.3, so row 20 is well inside, row 25 partly covered and row 28
  // clear. Its round caps reach 5 past each end, from x 5.5 to 65.
  const std::vector<Shape> limb = {Limb({10.5f, 20.3f}, {60, 20.3f}, 10)};
  ASSERT_TRUE(canvas.Draw(limb, 0, 1));
  EXPECT_LE(canvas.x(), 0);
  EXPECT_GE(canvas.x() + canvas.width(), 70) << "the round caps fit";
  std::vector<std::uint8_t> rgba(static_cast<size_t>(canvas.width()) * canvas.height() * 4);
  canvas.CopyRgba(rgba.data(), canvas.width() * 4);
  // Takes picture coordinates, so the canvas's own corner, which may be negative, is subtracted
  // first.
  const auto at = [&](int x, int y) { return &rgba[(static_cast<size_t>(y - canvas.y()) * canvas.width() + (x - canvas.x())) * 4]; };
  EXPECT_EQ(at(35, 20)[0], 200);
  EXPECT_EQ(at(35, 20)[3], 255) << "inside the limb";
  EXPECT_EQ(at(35, 28)[3], 0) << "clear beyond its width";
  const std::uint8_t* edge = at(35, 25);
  EXPECT_GT(edge[3], 0);
  EXPECT_LT(edge[3], 255) << "a soft edge";
  // If the colour were still multiplied by alpha, a pixel three tenths covered would have a red of
  // about 60.
  EXPECT_NEAR(edge[0], 200, 2) << "edge pixels keep the colour, not darkened by premultiplication";
}

TEST(WindowInput, KeysAndTouchesBecomeTheGamesInput) {
  struct KeyCase {
    SDL_Keycode key;
    MenuKey menu;
  };
  for (const KeyCase& c : {KeyCase{SDLK_UP, MenuKey::Up}, KeyCase{SDLK_LEFT, MenuKey::Left}, KeyCase{SDLK_RETURN, MenuKey::Confirm},
                           KeyCase{SDLK_SPACE, MenuKey::Confirm}, KeyCase{SDLK_ESCAPE, MenuKey::Cancel},
                           KeyCase{SDLK_BACKSPACE, MenuKey::Cancel}}) {
    EXPECT_EQ(KeyFor(c.key), c.menu);
  }
  // A key with no menu meaning gives no value, while one with no action gives 0.
  EXPECT_FALSE(KeyFor(SDLK_F5).has_value());
  EXPECT_EQ(ActionButtonFor(SDLK_u), 1);
  EXPECT_EQ(ActionButtonFor(SDLK_l), 6);
  EXPECT_EQ(ActionButtonFor(SDLK_p), 7);
  EXPECT_EQ(ActionButtonFor(SDLK_z), 0);
  SDL_Event letter{};
  letter.type = SDL_KEYDOWN;
  letter.key.keysym.sym = SDLK_k;
  const auto slide = WindowInput().Translate(letter, 1280, 720, true);
  ASSERT_EQ(slide.size(), 1u);
  EXPECT_EQ(slide[0].kind, InputEvent::Kind::Action);
  EXPECT_EQ(slide[0].action, 5);

  WindowInput input;
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window, so 0.5 of 1280 is 640 and 0.25 of 720
  // is 180.
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 0.25f;
  const auto tap = input.Translate(touch, 1280, 720, false);
  ASSERT_EQ(tap.size(), 1u);
  EXPECT_EQ(tap[0].kind, InputEvent::Kind::PointerDown);
  EXPECT_FLOAT_EQ(tap[0].x, 640);
  EXPECT_FLOAT_EQ(tap[0].y, 180);
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  EXPECT_TRUE(input.Translate(copy, 1280, 720, false).empty()) << "a touch is not tapped twice";

  // Moving with the left button held, or a finger, drags; moving without a button does nothing.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 300;
  motion.motion.y = 200;
  EXPECT_TRUE(input.Translate(motion, 1280, 720, true).empty());
  motion.motion.state = SDL_BUTTON_LMASK;
  const auto drag = input.Translate(motion, 1280, 720, true);
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_EQ(drag[0].kind, InputEvent::Kind::Drag);
  EXPECT_FLOAT_EQ(drag[0].x, 300);
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(input.Translate(motion, 1280, 720, true).empty()) << "the finger's own motion drags";
  touch.type = SDL_FINGERMOTION;
  const auto fingerDrag = input.Translate(touch, 1280, 720, true);
  ASSERT_EQ(fingerDrag.size(), 1u);
  EXPECT_EQ(fingerDrag[0].kind, InputEvent::Kind::Drag);
  EXPECT_FLOAT_EQ(fingerDrag[0].y, 180);
}

TEST(SynthSound, EffectsAndTunesSoundAndVolumesAreRespected) {
  const AssetFiles files = AssetFiles::Embedded();
  Synth synth;
  std::string error;
  ASSERT_TRUE(synth.Load(*files.Find("sounds.json"), error)) << error;
  for (const char* effect : {"select", "move_cursor", "cancel", "hit", "guard", "knock_out", "coins"})
    EXPECT_TRUE(synth.HasEffect(effect)) << effect;
  std::vector<float> samples(4410);
  // Looks at the whole vector, so its size must match the number of samples rendered, or old
  // samples count too.
  const auto loudness = [&] {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
  };
  synth.Render(samples.data(), 4410);
  EXPECT_EQ(loudness(), 0) << "silent until asked";
  synth.Play("hit");
  synth.Render(samples.data(), 4410);
  EXPECT_GT(loudness(), 0.1f);
  // With the render above, 48510 samples have gone by before the effect must be over.
  for (int i = 0; i < 10; ++i) synth.Render(samples.data(), 4410);
  EXPECT_EQ(synth.playing(), 0u) << "an effect ends";
  synth.SetMusic("menu_theme");
  samples.resize(44100);
  synth.Render(samples.data(), 44100);
  EXPECT_GT(loudness(), 0.05f) << "the tune plays";
  synth.SetVolumes(0, 0);
  // Starts from full-scale samples, so a Render that left the buffer alone or added to it would be
  // caught. The tune is still set, so music and effects must both be silent.
  samples.assign(4410, 1.0f);
  synth.Play("select");
  synth.Render(samples.data(), 4410);
  EXPECT_EQ(loudness(), 0) << "settings at zero are silent";
  EXPECT_FALSE(synth.Load("{}", error));
  // A tone's member of the wrong type is refused with its path, never thrown past the loader.
  const struct {
    const char *json, *error;
  } damaged[] = {
      {R"({"effects": {"hit": [{"from": "high"}]}})", "sounds.json: effects.hit[0].from: expected a number"},
      {R"({"effects": {"hit": [{}, {"seconds": [1]}]}})", "sounds.json: effects.hit[1].seconds: expected a number"},
      {R"({"effects": {"hit": [{"volume": 1e300}]}})", "sounds.json: effects.hit[0].volume: expected a number"},
      {R"({"effects": {"hit": [{"wave": 3}]}})", "sounds.json: effects.hit[0].wave: expected a wave name"},
  };
  for (const auto& d : damaged) {
    Synth broken;
    EXPECT_FALSE(broken.Load(d.json, error)) << d.json;
    EXPECT_EQ(error, d.error);
  }
}

}  // namespace
}  // namespace brawlnova
