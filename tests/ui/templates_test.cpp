/*
 * These tests feed a JSON screen template through a TemplateRegistry and compare the resulting
 * node tree, or the resulting error, with what the JSON asked for. Parse turns the JSON into a
 * ScreenTemplate and is where bad input must fail, while Instantiate turns that template into
 * nodes and a screen component. One test follows a valid template from parsing to clicks on live
 * buttons. The parameterised suite starts from the same valid JSON, spoils one thing per case and
 * compares the complete error text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/config_reader.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"

namespace brawlnova {
namespace {

using nlohmann::json;

// Stands in for a real screen. Its fields are filled by Instantiate through the member pointers
// registered in the fixture, and its handlers append a line to calls, so a test can check which
// handler ran, with what argument and in what order.
class PanelScreen : public Component {
 public:
  Node* panel = nullptr;
  Text* title = nullptr;
  std::vector<Node*> pages;
  // A part is not built with the screen. It stays a template until Build is called with the screen
  // its handlers should reach.
  NodeTemplate rowTemplate;
  float delay = 0;
  std::string music;
  std::vector<std::string> calls;
  void Open() { calls.push_back("Open"); }
  void Pick(int index) { calls.push_back("Pick " + std::to_string(index)); }
  void Say(const std::string& word) { calls.push_back("Say " + word); }
  void Switch(bool on) { calls.push_back(std::string("Switch ") + (on ? "on" : "off")); }
};

class Templates : public ::testing::Test {
 protected:
  Templates() {
    RegisterUiComponents(registry);
    // The strings are the names the JSON must use, and the member pointers say where values go. A
    // handler's parameter type matters too: Pick takes an int, so a binding that gives it a string
    // is rejected.
    registry.AddScreenClass<PanelScreen>("PanelScreen")
        .NodeField("panel", &PanelScreen::panel)
        .ComponentField("title", "Text", &PanelScreen::title)
        .NodeListField("pages", &PanelScreen::pages)
        .PartField("rowTemplate", &PanelScreen::rowTemplate)
        .Setting("delay", &PanelScreen::delay)
        .Setting("music", &PanelScreen::music)
        .Handler("Open", &PanelScreen::Open)
        .Handler("Pick", &PanelScreen::Pick)
        .Handler("Say", &PanelScreen::Say)
        .Handler("Switch", &PanelScreen::Switch);
    // The key is what a Text component's "font" setting refers to. A name absent from this library
    // makes Parse fail, as the "Serif" case checks.
    fonts.emplace("Sans", std::make_unique<Font>(Font{"Sans"}));
  }

  // Parses a new copy on each call, so one case can edit its JSON without affecting another. The
  // bindings cover the different routes: A has two bindings on one click, B starts inactive and
  // sends Play to the node "Panel" instead of the screen, and C gives no argument because the
  // toggle supplies its own value.
  static json Valid() {
    return json::parse(R"({
      "name": "panelScreen", "screen": "PanelScreen",
      "properties": {"delay": 0.25, "music": "theme"},
      "fields": {"panel": "Panel", "title": "Panel/Title", "pages": ["Panel/A", "Panel/B"], "rowTemplate": "@row"},
      "prefabs": {"row": {"name": "Row", "components": [{"type": "Image", "color": [1, 0, 0]}],
        "children": [{"name": "Pick", "components": [{"type": "Button", "onClick": [{"handler": "Pick", "int": 5}]}]}]}},
      "root": {"name": "Root", "children": [
        {"name": "Panel", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 100]},
         "components": [{"type": "Animator", "clips": [{"name": "Out", "length": 1}]}],
         "children": [
          {"name": "Title", "components": [{"type": "Text", "text": "Hi", "font": "Sans"}]},
          {"name": "A", "components": [{"type": "Button", "onClick": [{"handler": "Open"}, {"handler": "Pick", "int": 2}]}]},
          {"name": "B", "active": false, "components": [
            {"type": "Button", "onClick": [{"handler": "Say", "string": "hello"}, {"handler": "Play", "target": "Panel", "string": "Out"}]}]},
          {"name": "C", "components": [{"type": "Toggle", "onValueChanged": [{"handler": "Switch"}]}]}
        ]}
      ]}
    })");
  }

  // The path given to ConfigNode becomes the start of every message expected below, so changing it
  // means changing those strings as well.
  ScreenTemplate Parse(const json& j) const { return registry.Parse(ConfigNode(j, "templates/panel.json"), fonts); }

  TemplateRegistry registry;
  FontLibrary fonts;
};

TEST_F(Templates, AValidTemplateBuildsItsTreeBindsFieldsAndWiresHandlers) {
  const json j = Valid();
  const ScreenTemplate tmpl = Parse(j);
  // Instantiate returns ownership of the tree and reports the screen component through this
  // pointer.
  Component* component = nullptr;
  std::unique_ptr<Node> root = registry.Instantiate(tmpl, fonts, &component);
  auto* screen = dynamic_cast<PanelScreen*>(component);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(&screen->node(), root.get());
  EXPECT_FLOAT_EQ(screen->delay, 0.25f);
  EXPECT_EQ(screen->music, "theme");
  // Paths start below the root node, so "Panel" is right and "Root/Panel" would not match the form
  // used in the JSON.
  ASSERT_EQ(screen->panel, root->Find("Panel"));
  ASSERT_NE(screen->title, nullptr);
  EXPECT_EQ(screen->title->text, "Hi");
  EXPECT_EQ(screen->title->font, fonts.at("Sans").get());
  ASSERT_EQ(screen->pages.size(), 2u);
  // B is inactive, yet it must still be found and bound. List fields keep the order of the JSON,
  // so index 1 is "Panel/B".
  EXPECT_EQ(screen->pages[1], root->Find("Panel/B"));
  EXPECT_FALSE(root->Find("Panel/B")->activeSelf());
  EXPECT_FLOAT_EQ(root->Find("Panel")->GetComponent<RectTransform>()->sizeDelta.x, 200);

  Engine engine;
  // Ownership moves into the scene, and root is empty afterwards. The nodes themselves stay where
  // they are, so screen remains usable and the new parent is reached through live.
  Node* live = engine.sceneRoot().Adopt(std::move(root));
  live->Find("Panel/A")->GetComponent<Button>()->Click();
  // A button on an inactive node ignores Click, so B has to be activated before its bindings can
  // run.
  live->Find("Panel/B")->SetActive(true);
  live->Find("Panel/B")->GetComponent<Button>()->Click();
  // The toggle starts off, so Submit turns it on and passes true to Switch, which records "Switch
  // on".
  live->Find("Panel/C")->GetComponent<Toggle>()->Submit();
  // The bindings of one click run in the order of the JSON: Open, then Pick with 2. Play leaves no
  // entry because it went to the Animator on "Panel", which the next check looks at.
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"Open", "Pick 2", "Say hello", "Switch on"}));
  EXPECT_EQ(live->Find("Panel")->GetComponent<Animator>()->currentClip(), "Out");

  // Parts are built on demand, each a fresh tree calling the same screen.
  ASSERT_TRUE(screen->rowTemplate.valid());
  // Build hands over a separate tree, which is then adopted by the live root. Adopt takes both
  // rows although they share the name "Row"; the rule on unique sibling names is tested on the
  // template's JSON.
  Node* row1 = live->Adopt(screen->rowTemplate.Build(screen));
  Node* row2 = live->Adopt(screen->rowTemplate.Build(screen));
  EXPECT_NE(row1, row2);
  EXPECT_EQ(row1->name(), "Row");
  EXPECT_NE(row2->GetComponent<Image>(), nullptr);
  // The button sits inside the part, but its binding {"handler": "Pick", "int": 5} has to reach
  // the screen given to Build.
  row2->Find("Pick")->GetComponent<Button>()->Click();
  EXPECT_EQ(screen->calls.back(), "Pick 5");

  // Two instances are independent trees.
  Component* second = nullptr;
  // The same parsed template is used a second time, so Instantiate must not use it up.
  auto other = registry.Instantiate(tmpl, fonts, &second);
  EXPECT_NE(second, component);
}

// One way to spoil the valid template. The edit changes the JSON in place, message is the full
// error text expected, and what only labels a failed case in the output.
struct BrokenTemplate {
  const char* what;
  std::function<void(json&)> edit;
  const char* message;
};

// Takes Valid, Parse and the registry from the fixture, and the current case from the parameter
// interface.
class BrokenTemplates : public Templates, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(BrokenTemplates, AreRejectedNamingTheTemplateAndTheName) {
  json j = Valid();
  GetParam().edit(j);
  try {
    Parse(j);
    // Reached only if Parse returned normally, meaning the broken template was let through.
    FAIL() << GetParam().what << ": accepted";
  } catch (const ConfigError& error) {
    // Compares the whole text, so the file, the JSON path, the template name and the wording are
    // all part of the contract.
    EXPECT_EQ(std::string(error.what()), GetParam().message) << GetParam().what;
  }
}

// Returns a reference, so edits made through it change the caller's JSON. Its children are Title
// at 0, A at 1, B at 2 and C at 3, which is how the indexes in the cases below are to be read.
json& Panel(json& j) { return j["root"]["children"][0]; }

// Each message gives the place in the JSON first. For the unknown handler, Panel is
// root.children[0], A is children[1] and its first binding is onClick[0], so the path ends in
// onClick[0].handler. Reordering nodes in Valid would therefore change the expected texts.
// Assigning to an absent key such as "colour" adds it, which is how the unknown field case works.
// The wrong setting type and the duplicate name are reported without the template's name.
INSTANTIATE_TEST_SUITE_P(
    Load, BrokenTemplates,
    ::testing::Values(
        BrokenTemplate{"unknown class", [](json& j) { j["screen"] = "NoScreen"; },
                       "templates/panel.json: screen: template panelScreen: unknown screen class \"NoScreen\""},
        BrokenTemplate{"field of a missing node", [](json& j) { j["fields"]["panel"] = "Nowhere"; },
                       "templates/panel.json: fields.panel: template panelScreen: no node \"Nowhere\" for field \"panel\""},
        BrokenTemplate{"unknown field", [](json& j) { j["fields"]["colour"] = "Panel"; },
                       "templates/panel.json: fields.colour: template panelScreen: no field \"colour\" in PanelScreen"},
        BrokenTemplate{"field without its component", [](json& j) { j["fields"]["title"] = "Panel/A"; },
                       "templates/panel.json: fields.title: template panelScreen: node \"Panel/A\" has no Text for field \"title\""},
        BrokenTemplate{"unknown handler",
                       [](json& j) { Panel(j)["children"][1]["components"][0]["onClick"][0]["handler"] = "Close"; },
                       "templates/panel.json: root.children[0].children[1].components[0].onClick[0].handler: "
                       "template panelScreen: no handler \"Close\" in PanelScreen"},
        BrokenTemplate{"handler argument of the wrong kind",
                       [](json& j) { Panel(j)["children"][1]["components"][0]["onClick"][1] = {{"handler", "Pick"}, {"string", "x"}}; },
                       "templates/panel.json: root.children[0].children[1].components[0].onClick[1].handler: "
                       "template panelScreen: handler \"Pick\" of PanelScreen takes an int, the binding gives a string"},
        BrokenTemplate{"handler on a node without it",
                       [](json& j) { Panel(j)["children"][2]["components"][0]["onClick"][1]["target"] = "Panel/Title"; },
                       "templates/panel.json: root.children[0].children[2].components[0].onClick[1].handler: "
                       "template panelScreen: no handler \"Play\" on node \"Panel/Title\""},
        BrokenTemplate{"unknown component type", [](json& j) { Panel(j)["components"][0]["type"] = "Sparkle"; },
                       "templates/panel.json: root.children[0].components[0].type: template panelScreen: "
                       "unknown component type \"Sparkle\""},
        BrokenTemplate{"unknown font", [](json& j) { Panel(j)["children"][0]["components"][0]["font"] = "Serif"; },
                       "templates/panel.json: root.children[0].children[0].components[0].font: template panelScreen: "
                       "no font \"Serif\""},
        BrokenTemplate{"setting of the wrong type", [](json& j) { j["properties"]["delay"] = "soon"; },
                       "templates/panel.json: properties.delay: expected a number"},
        BrokenTemplate{"part that does not exist", [](json& j) { j["fields"]["rowTemplate"] = "@column"; },
                       "templates/panel.json: fields.rowTemplate: template panelScreen: field \"rowTemplate\" takes a "
                       "part (\"@name\" of \"prefabs\")"},
        BrokenTemplate{"part calling a missing handler",
                       [](json& j) { j["prefabs"]["row"]["children"][0]["components"][0]["onClick"][0]["handler"] = "Drop"; },
                       "templates/panel.json: prefabs.row.children[0].components[0].onClick[0].handler: template "
                       "panelScreen: no handler \"Drop\" in PanelScreen"},
        BrokenTemplate{"two children of one name", [](json& j) { Panel(j)["children"][1]["name"] = "Title"; },
                       "templates/panel.json: root.children[0].children[1].name: another child of \"Panel\" has this name"}));

}  // namespace
}  // namespace brawlnova
