#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/templates.h"
#include "shops/character_selection_control.h"
#include "shops/page_scroll_view.h"

namespace brawlnova {

// Small helpers the shop lists and screens share.
inline void SetLabel(Text* text, const std::string& value) {
  if (text) text->text = value;
}
inline void ShowButton(Button* button, bool shown) {
  if (button) button->node().SetActive(shown);
}

// The component types below read their settings with generic lambdas, so that the
// JSON library is needed only where a type is made.

// A row or tab component type whose settings name its buttons and labels by path
// inside the row.
template <class Row>
ComponentType RowComponentType(const std::string& name, std::vector<std::pair<const char*, Button* Row::*>> buttons,
                               std::vector<std::pair<const char*, Text* Row::*>> texts) {
  ComponentType type;
  type.name = name;
  type.base = "PageScrollViewItemBase";
  type.validate = [buttons, texts](const ConfigNode& p, const TemplateCheck& check) {
    for (const auto& [key, member] : buttons) {
      if (p.Has(key)) check.RequireNode(p[key]);
    }
    for (const auto& [key, member] : texts) {
      if (p.Has(key)) check.RequireNode(p[key]);
    }
  };
  type.create = [buttons, texts](Node& n, const auto& p, TemplateBuild& build) {
    auto* row = n.AddComponent<Row>();
    for (const auto& [key, member] : buttons) {
      const std::string path = p.value(key, "");
      if (path.empty()) continue;
      build.Later([row, member, path, &build] {
        if (Node* found = build.FindNode(path)) row->*member = found->GetComponent<Button>();
      });
    }
    for (const auto& [key, member] : texts) {
      const std::string path = p.value(key, "");
      build.Later([row, member, path, &build] {
        Node* found = path.empty() ? &build.root() : build.FindNode(path);
        if (found) row->*member = found->GetComponent<Text>();
      });
    }
  };
  type.find = [](Node& n) -> Component* { return n.GetComponent<Row>(); };
  return type;
}

// A paged list's component type: its layout settings, and the shop's fighter
// selection ("characterSelectionManager", a node path; the screen's root when
// empty). The list is created once every node of the screen is in place.
template <class View>
ComponentType ViewComponentType(const std::string& name) {
  ComponentType type;
  type.name = name;
  type.validate = [](const ConfigNode& p, const TemplateCheck& check) {
    CheckPageScrollViewLayout(p, check);
    if (p.Has("characterSelectionManager") && !p["characterSelectionManager"].AsString().empty()) {
      check.RequireNode(p["characterSelectionManager"]);
    }
  };
  type.create = [](Node& n, const auto& p, TemplateBuild& build) {
    auto* view = n.AddComponent<View>();
    ReadPageScrollViewLayout(*view, p, build);
    const std::string pages = p.value("pageParent", ""), viewport = p.value("itemPageParent", "");
    const std::string manager = p.value("characterSelectionManager", "");
    build.Later([view, pages, viewport, manager, &build] {
      view->pageParent = build.FindNode(pages);
      view->itemPageParent = build.FindNode(viewport);
      if constexpr (requires { view->characterSelectionManager; }) {
        if (Node* m = manager.empty() ? &build.root() : build.FindNode(manager)) {
          view->characterSelectionManager = m->GetComponent<CharacterSelectionManager>();
        }
      }
      // After every other reference of the screen is set.
      build.Later([view] { view->Create(); });
    });
  };
  type.find = [](Node& n) -> Component* { return n.GetComponent<View>(); };
  return type;
}

}  // namespace brawlnova
