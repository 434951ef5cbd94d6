// Component settings as the game registers them: each bad value is refused with
// its message at load, and the values (given or defaulted) reach the built component.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/screens/screen_registry.h"
#include "platform/config_reader.h"
#include "shops/character_selection_control.h"
#include "shops/combo_page_scroll_view.h"
#include "shops/model_preview_caption.h"
#include "support/game_harness.h"

namespace brawlnova {
namespace {

using nlohmann::json;

// The tests share one booted game instead of booting one each, and Parse and Fonts read the game's
// configuration through FightHub. The templates are built in memory and never added to that game.
class ComponentSettings : public ::testing::Test {
 protected:
  // GoogleTest runs this once for each suite, and BadSettings inherits it, so both suites in turn
  // create a harness in the same static pointer. TearDownTestSuite therefore deletes it and resets
  // it to null.
  static void SetUpTestSuite() { harness_ = new testing::GameHarness(); }
  static void TearDownTestSuite() {
    delete harness_;
    harness_ = nullptr;
  }

  // A template whose root carries the given components, over a small tree
  // ("Panel" with a label "Panel/Label") and one part ("@row").
  static json Probe(json components) {
    // The names here are what the expected messages refer to: "probe" appears in "template probe:
    // ...", "Panel" and "Panel/Label" are paths that resolve, and "@row" names the one part.
    json j = json::parse(R"({"name": "probe",
      "prefabs": {"row": {"name": "Row", "components": [{"type": "Image"}]}},
      "root": {"name": "Root", "children": [
        {"name": "Panel", "components": [{"type": "Text"}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}})");
    j["root"]["components"] = std::move(components);
    return j;
  }
  static const FontLibrary& Fonts() { return FightHub::config().gameGUI.fonts; }
  static ScreenTemplate Parse(const json& j) {
    // The path given to ConfigNode becomes the start of each error message, ahead of the position
    // inside the template.
    return GameTemplateRegistry().Parse(ConfigNode(j, "templates/probe.json"), Fonts());
  }

  static testing::GameHarness* harness_;
};
testing::GameHarness* ComponentSettings::harness_ = nullptr;

struct BadSetting {
  const char* settings;  // one component, as written in a template
  const char* where;     // the path of the refused value under the component
  const char* message;
};

// Prints the settings of a failing case instead of the raw bytes of the struct. GoogleTest finds
// it by argument lookup, so it must stay in the namespace of BadSetting.
void PrintTo(const BadSetting& setting, std::ostream* os) { *os << setting.settings; }

class BadSettings : public ComponentSettings, public ::testing::WithParamInterface<BadSetting> {};

// The whole message is compared, not a part of it. The first case must read: templates/probe.json:
// root.components[0].renderMode: expected "overlay" or "camera".
TEST_P(BadSettings, AreRefusedAtLoadWithTheirMessage) {
  const json component = json::parse(GetParam().settings);
  try {
    // The component under test is the only one on the root, which is why the expected position is
    // index 0.
    Parse(Probe(json::array({component})));
    FAIL() << GetParam().settings << ": accepted";
  } catch (const ConfigError& error) {
    // Only ConfigError is caught; an exception of another type reaches GoogleTest and fails the
    // case.
    EXPECT_EQ(std::string(error.what()),
              std::string("templates/probe.json: root.components[0].") + GetParam().where + ": " + GetParam().message)
        << GetParam().settings;
  }
}

// Settings a shop list needs before the one under test.
#define LIST R"("type": "ComboPageScrollView", "pageParent": "Panel", "itemPageParent": "Panel", )"

// Each row is one test and should hold a single wrong value, because only the first refused value
// is reported. The path may name a setting that is absent from the row: MoreGameInfo with just a
// url is refused at "name". It may also reach into lists and objects, as in "characters[1]", where
// "Panel" at index 0 resolves and "Nowhere" does not. Rows for shop lists start with LIST, which
// supplies the three settings checked before the one under test. Messages must match in full,
// including the "template probe:" that some of them carry.
INSTANTIATE_TEST_SUITE_P(
    Load, BadSettings,
    ::testing::Values(
        BadSetting{R"({"type": "Canvas", "renderMode": "world"})", "renderMode", R"(expected "overlay" or "camera")"},
        BadSetting{R"({"type": "Canvas", "sortingOrder": 1.5})", "sortingOrder", "expected a whole number"},
        BadSetting{R"({"type": "Text", "alignment": "justify"})", "alignment", R"(expected "left", "center" or "right")"},
        BadSetting{R"({"type": "Text", "color": [1, 0]})", "color", "expected 3 or 4 numbers from 0 to 1"},
        BadSetting{R"({"type": "Text", "font": "Serif"})", "font", R"(template probe: no font "Serif")"},
        BadSetting{R"({"type": "Image", "fillAmount": 1.5})", "fillAmount", "expected a fraction from 0 to 1"},
        BadSetting{R"({"type": "Image", "raycastTarget": "yes"})", "raycastTarget", "expected true or false"},
        BadSetting{R"({"type": "Slider", "minValue": 2, "maxValue": 1})", "maxValue", "expected at least minValue"},
        BadSetting{R"({"type": "GridLayoutGroup", "columns": -1})", "columns", "expected 0 (as many as fit) or more"},
        BadSetting{R"({"type": "GridLayoutGroup", "paddingEnd": [1, 2, 3]})", "paddingEnd", "expected two numbers"},
        BadSetting{R"({"type": "ScrollRect"})", "content", "missing"},
        BadSetting{R"({"type": "ScrollRect", "content": "Nowhere"})", "content", R"(template probe: no node "Nowhere")"},
        BadSetting{R"({"type": "Animator", "clips": [{"name": "In", "length": -1}]})", "clips[0].length",
                   "expected 0 or more seconds"},
        BadSetting{R"({"type": "Animator", "flags": {"open": 1}})", "flags.open", "expected true or false"},
        BadSetting{R"({"type": "Button", "onClick": [{"handler": "Play", "target": "Panel"}]})", "onClick[0].handler",
                   R"(template probe: no handler "Play" on node "Panel")"},
        BadSetting{R"({"type": "LocalizedText", "textName": "noSuchText"})", "textName",
                   R"(template probe: no text named "noSuchText")"},
        BadSetting{R"({"type": "LocalizedText"})", "textName", "missing"},
        BadSetting{R"({"type": "DestroyAfterTime", "seconds": -1})", "seconds", "expected 0 or more seconds"},
        BadSetting{R"({"type": "NumberCountingAnimation", "animationSpeed": -0.1})", "animationSpeed",
                   "expected 0 or more seconds"},
        BadSetting{R"({"type": "LoadSceneAction", "sceneName": ""})", "sceneName", "expected a scene name"},
        BadSetting{R"({"type": "OpenLinkAction", "url": "file:///etc/passwd"})", "url",
                   R"(template probe: "file:///etc/passwd" is not a web or store address)"},
        BadSetting{R"({"type": "BannerAdjuster", "amount": -5})", "amount", "expected 0 or more layout units"},
        BadSetting{R"({"type": "UIPanelStretch", "maxCellSizeX": "wide"})", "maxCellSizeX", "expected a whole number"},
        BadSetting{R"({"type": "MoreGameInfo", "url": "https://example.com"})", "name", "missing"},
        BadSetting{R"({"type": "PlayAnimationScript", "AnimNames": "In"})", "AnimNames", "expected a list"},
        BadSetting{R"({"type": "CharacterSelectionControl", "p2Scale": [1, 1]})", "p2Scale", "expected three numbers"},
        BadSetting{R"({"type": "CharacterSelectionManager", "characters": ["Panel", "Nowhere"]})", "characters[1]",
                   R"(template probe: no node "Nowhere")"},
        BadSetting{R"({"type": "ShopTopBar", "expText": "Panel"})", "coinText", "missing"},
        BadSetting{R"({"type": "UpgradeStatGUI", "priceText": "Panel/Price"})", "priceText",
                   R"(template probe: no node "Panel/Price")"},
        BadSetting{"{" LIST R"("itemParent": "row", "pageTemplate": "@row", "itemTemplate": "@row"})", "itemParent",
                   R"(template probe: expected a part ("@name" of "prefabs"))"},
        BadSetting{"{" LIST R"("itemParent": "@row", "pageTemplate": "@row", "itemTemplate": "@row",
                   "selectedItemColor": [1]})",
                   "selectedItemColor", "expected a colour of three or four numbers"}));

// One template carries many components, some with settings and some bare, so a single build shows
// both the given values and the defaults.
TEST_F(ComponentSettings, GivenAndDefaultValuesReachTheBuiltComponents) {
  // The manager comes before the control it links to, so the link checked below must also work for
  // a component listed later on the same node.
  json j = Probe(json::parse(R"([{"type": "CharacterSelectionManager"}, {"type": "CharacterSelectionControl",
      "portrait1": "", "portrait2": "Panel/Label", "p1Scale": [2, 3, 4]},
      {"type": "Text"}, {"type": "ComboPageScrollViewItem", "selectButton": "Panel/Label", "expUnlockButton": ""}])"));
  // A reference into j, so the edits below change the template itself; they must come before
  // Parse.
  json& panel = j["root"]["children"][0];
  // Replaces Probe's list instead of adding to it, which leaves one Text on Panel for the checks
  // to find.
  panel["components"] = json::parse(R"([
      {"type": "Text", "font": "Title", "alignment": "right", "color": [1, 0, 0]},
      {"type": "Image", "imageType": "filled", "fillAmount": 0.25},
      {"type": "GridLayoutGroup", "padding": [3, 4], "columns": 2, "startAxis": "vertical", "enabled": false},
      {"type": "ModelPreviewCaption"}])");
  // Label gets bare components for the default checks, and its own manager and control, to tell a
  // component's own node apart from the root.
  panel["children"][0]["components"] = json::parse(R"([{"type": "Text"}, {"type": "Button"}, {"type": "Image"},
      {"type": "CharacterSelectionManager"}, {"type": "CharacterSelectionControl"}])");
  // The sliders cover a lowered minimum, a raised minimum without a value, and a value above the
  // maximum.
  panel["children"].push_back(json::parse(R"({"name": "Sliders", "children": [
      {"name": "Low", "components": [{"type": "Slider", "minValue": -1}]},
      {"name": "High", "components": [{"type": "Slider", "minValue": 2, "maxValue": 5}]},
      {"name": "Over", "components": [{"type": "Slider", "maxValue": 5, "value": 9, "wholeNumbers": true}]}]})"));
  const ScreenTemplate tmpl = Parse(j);
  // Built without a parent, so this pointer owns the tree and the raw pointers below are valid
  // only while it lives.
  std::unique_ptr<Node> root = GameTemplateRegistry().Instantiate(tmpl, Fonts(), nullptr);
  Node* panelNode = root->Find("Panel");
  Node* label = root->Find("Panel/Label");

  auto* text = panelNode->GetComponent<Text>();
  // Compares addresses: the text must use the library's own font object, not a copy.
  EXPECT_EQ(text->font, Fonts().at("Title").get());
  EXPECT_EQ(text->alignment, TextAlignment::Right);
  // Three numbers were given, so the alpha is filled in as 1.
  EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
  // No size was given, so 24 is the default.
  EXPECT_EQ(text->fontSize, 24);
  auto* image = panelNode->GetComponent<Image>();
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  // Label's Image has no settings: it falls back to a simple image with a full fill of 1.
  EXPECT_EQ(label->GetComponent<Image>()->type, Image::Type::Simple);
  EXPECT_FLOAT_EQ(label->GetComponent<Image>()->fillAmount, 1);
  auto* grid = panelNode->GetComponent<GridLayoutGroup>();
  // The two padding numbers are read as left, then top.
  EXPECT_FLOAT_EQ(grid->paddingLeft, 3);
  EXPECT_FLOAT_EQ(grid->paddingTop, 4);
  EXPECT_EQ(grid->constraintCount, 2);
  EXPECT_EQ(grid->startAxis, GridLayoutGroup::Axis::Vertical);
  // A disabled component is still built and found, with its other settings applied.
  EXPECT_FALSE(grid->enabled());
  EXPECT_EQ(grid->cellSize, (Vec2{100, 100}));  // absent: the grid's own

  // A slider starts at its minimum and stays within its range.
  EXPECT_FLOAT_EQ(root->Find("Panel/Sliders/Low")->GetComponent<Slider>()->value, -1);
  // No value was given, so it is raised to the minimum of 2.
  EXPECT_FLOAT_EQ(root->Find("Panel/Sliders/High")->GetComponent<Slider>()->value, 2);
  auto* over = root->Find("Panel/Sliders/Over")->GetComponent<Slider>();
  // The given value of 9 is cut to the maximum of 5.
  EXPECT_FLOAT_EQ(over->value, 5);
  EXPECT_TRUE(over->wholeNumbers);

  // Node paths: an empty one is unset, the root or the component's own node, as the setting declares.
  auto* control = root->GetComponent<CharacterSelectionControl>();
  // An empty path leaves this reference null instead of naming the root.
  EXPECT_EQ(control->portrait1, nullptr);
  EXPECT_EQ(control->portrait2, label);
  // The third number of [2, 3, 4] lands in z.
  EXPECT_FLOAT_EQ(control->p1Scale.z, 4);
  // p2Scale was left out and keeps its default of 1.
  EXPECT_FLOAT_EQ(control->p2Scale.x, 1);
  auto* manager = root->GetComponent<CharacterSelectionManager>();
  // The manager has no path for its control, so it takes the one on its own node. The next check
  // shows the same for Label, whose manager must not pick up the root's control.
  EXPECT_EQ(manager->characterSelectionControl, control);
  EXPECT_EQ(label->GetComponent<CharacterSelectionManager>()->characterSelectionControl,
            label->GetComponent<CharacterSelectionControl>());
  // The caption sits on Panel, which has no manager. It must get the root's, not the one on Label
  // below it.
  EXPECT_EQ(panelNode->GetComponent<ModelPreviewCaption>()->characterSelectionManager, manager);
  // Its text, by contrast, defaults to the Text on the caption's own node.
  EXPECT_EQ(panelNode->GetComponent<ModelPreviewCaption>()->text, text);
  auto* row = root->GetComponent<ComboPageScrollViewItem>();
  // The path names a node, and the reference ends up on the Button found there.
  EXPECT_EQ(row->selectButton, label->GetComponent<Button>());
  EXPECT_EQ(row->expUnlockButton, nullptr);
  EXPECT_EQ(row->comboNameText, root->GetComponent<Text>());  // a label without a path is the row's own
}

}  // namespace
}  // namespace brawlnova
