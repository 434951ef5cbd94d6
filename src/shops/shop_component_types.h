#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/component_binder.h"
#include "shops/character_selection_control.h"
#include "shops/page_scroll_view.h"

namespace brawlnova {

// A row or tab component type whose settings name its buttons and labels by path
// inside the row; a label without a path is the row's own.
template <class Row>
void AddRowComponentType(TemplateRegistry& registry, const std::string& name,
                         std::vector<std::pair<const char*, Button* Row::*>> buttons,
                         std::vector<std::pair<const char*, Text* Row::*>> texts) {
  ComponentBinder<Row> row(registry, name, "PageScrollViewItemBase");
  for (const auto& [key, member] : buttons) row.NodeRef(key, member, EmptyPath::Unset);
  for (const auto& [key, member] : texts) row.NodeRef(key, member, EmptyPath::Root);
}

// A paged list's component type: the parents as node paths, the three parts as
// "@name", the five colours, and the shop's fighter selection
// ("characterSelectionManager", a node path; the screen's root when empty). The
// list is created once every node of the screen is in place.
template <class View>
void AddViewComponentType(TemplateRegistry& registry, const std::string& name) {
  const char* colour = "expected a colour of three or four numbers";
  ComponentBinder<View> view(registry, name);
  view.NodeRef("pageParent", &View::pageParent, kRequired)
      .NodeRef("itemPageParent", &View::itemPageParent, kRequired)
      .Part("itemParent", &View::itemParent)
      .Part("pageTemplate", &View::pageTemplate)
      .Part("itemTemplate", &View::itemTemplate)
      .Colour("enablePageColor", &View::enablePageColor, colour)
      .Colour("disablePageColor", &View::disablePageColor, colour)
      .Colour("firstItemColor", &View::firstItemColor, colour)
      .Colour("secondItemColor", &View::secondItemColor, colour)
      .Colour("selectedItemColor", &View::selectedItemColor, colour);
  if constexpr (requires { &View::characterSelectionManager; }) {
    view.NodeRef("characterSelectionManager", &View::characterSelectionManager, EmptyPath::Root);
  }
  // After every other reference of the screen is set.
  view.Created([](View& v, TemplateBuild& build) { build.Later([&v, &build] { build.Later([&v] { v.Create(); }); }); });
}

}  // namespace brawlnova
