#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/templates.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

// The component on every tab and every row of a paged list: its position in the
// page list, or in its page.
class PageScrollViewItemBase : public Component {
 public:
  int index = 0;
};

// A tabbed list: a strip of tabs, one item container per page under a scrolling
// viewport, only the selected page's container shown. `Page` keys a tab, `Item`
// is the data behind one page's rows. The base builds nothing: a derived view
// fills `pageData` and `itemData` in OnCreate and builds the objects in
// PopulateData, following the order of BuildPage and BuildRow.
template <class Page, class Item>
class PageScrollView : public Component {
 public:
  int currentSelectedPageIndex = 0;
  int currentSelectedItemIndex = 0;
  Node* pageParent = nullptr;
  Node* itemPageParent = nullptr;  // the viewport: carries the ScrollRect
  NodeTemplate itemParent;         // one page's item container
  NodeTemplate pageTemplate;
  NodeTemplate itemTemplate;
  Page currentPage{};
  Item currentItem{};
  std::vector<Page> pageData;
  std::vector<Item> itemData;
  std::map<Page, Item> pages;
  std::vector<Node*> pageObjectList;
  std::vector<std::vector<Node*>> itemObjectList;
  std::vector<Node*> itemParentObjectList;
  Color enablePageColor{1, 1, 1, 1};
  Color disablePageColor{0.5f, 0.5f, 0.5f, 1};
  Color firstItemColor{1, 1, 1, 1};
  Color secondItemColor{0.8f, 0.8f, 0.8f, 1};
  Color selectedItemColor{1, 0.8f, 0.2f, 1};

  // Builds the view; the template build calls it once every layout reference is set.
  void Create() { OnCreate(); }
  void Start() override { OnFirstFrame(); }

  virtual void RefreshData() {
    UpdatePage();
    UpdateItems();
    UpdateSelectedItem();
  }
  // Colours the tabs and makes the selected page's container the viewport's content.
  virtual void UpdatePage() {
    if (Image* tab = TabImage(currentSelectedPageIndex)) tab->color = enablePageColor;
    if (ScrollRect* scroll = itemPageParent ? itemPageParent->GetComponent<ScrollRect>() : nullptr) {
      scroll->content = itemParentObjectList[Index(currentSelectedPageIndex)];
    }
    for (int p = 0; p < static_cast<int>(pageObjectList.size()); ++p) {
      if (p == currentSelectedPageIndex) continue;
      if (Image* tab = TabImage(p)) tab->color = disablePageColor;
    }
  }

  int GetSelectedPageIndex() const { return currentSelectedPageIndex; }
  int GetSelectedItemIndex() const { return currentSelectedItemIndex; }

  // Tab and row callbacks, public so that a front end or test can reach them the
  // way a tap does.
  virtual void SelectPage(int index) {
    // Our viewport moves only when told to, so there is no motion left to stop.
    currentSelectedPageIndex = index;
    RefreshData();
  }
  virtual void SelectItem(int index) { currentSelectedItemIndex = index; }

 protected:
  virtual void OnFirstFrame() {}
  virtual void OnCreate() {}
  virtual void PopulateTaps() {}
  virtual void PopulateData() {}
  // Shows the selected page's container and hides the others.
  virtual void UpdateItems() {
    Node* shown = itemParentObjectList[Index(currentSelectedPageIndex)];
    shown->SetActive(true);
    for (Node* container : itemParentObjectList) {
      if (container != shown) container->SetActive(false);
    }
  }
  virtual void UpdateSelectedItem() { RefreshItemListColor(); }

  // Alternating backgrounds of the selected page's rows: even rows first, odd second.
  void RefreshItemListColor() {
    const std::vector<Node*>& rows = itemObjectList[Index(currentSelectedPageIndex)];
    for (size_t n = 0; n < rows.size(); ++n) {
      if (Image* image = rows[n]->GetComponent<Image>()) image->color = n % 2 == 1 ? secondItemColor : firstItemColor;
    }
  }

  const Item& GetItemSelectedPage() const { return itemData[Index(currentSelectedPageIndex)]; }
  const std::vector<Node*>& GetItemObjectListOfSelectedPage() const {
    return itemObjectList[Index(currentSelectedPageIndex)];
  }
  const std::vector<Node*>& GetItemObjectListOfPage(int pageIndex) const { return itemObjectList[Index(pageIndex)]; }
  Node* GetItemObjectOfPage(int pageIndex, int itemIndex) const {
    return itemObjectList[Index(pageIndex)][Index(itemIndex)];
  }
  Node* GetItemObjectOfSelectedPage(int itemIndex) const { return GetItemObjectOfPage(currentSelectedPageIndex, itemIndex); }
  Node* GetSelectedItemObjectOfSelectedPage() const {
    return GetItemObjectOfPage(currentSelectedPageIndex, currentSelectedItemIndex);
  }

  // The tab and the item container of page p, in the population order: the tab is
  // named after p, filled by `fillTab`, placed under `pageParent` and made to select
  // its page; the container goes under the viewport. Returns the container.
  template <class Tab>
  Node* BuildPage(int p, const std::function<void(Tab&)>& fillTab) {
    Node* tab = Place(pageTemplate.Build(nullptr), pageParent);
    tab->SetName(std::to_string(p));
    if (auto* component = tab->GetComponent<Tab>()) {
      fillTab(*component);
      component->index = p;
    }
    if (Button* button = TabButton(*tab)) button->AddListener([this, tab] { SelectPage(std::stoi(tab->name())); });
    pageObjectList.push_back(tab);
    Node* container = Place(itemParent.Build(nullptr), itemPageParent);
    container->SetName(container->name() + std::to_string(p));  // "Items0", "Items1", …
    itemParentObjectList.push_back(container);
    return container;
  }

  // A row of a page's container with its index set; the derived view fills it.
  template <class Row>
  Row* BuildRow(Node* container, int n) {
    Node* row = Place(itemTemplate.Build(nullptr), container);
    row->SetName(row->name() + std::to_string(n));
    auto* component = row->GetComponent<Row>();
    if (component) component->index = n;
    return component;
  }

 private:
  static size_t Index(int i) { return static_cast<size_t>(i); }
  Image* TabImage(int p) const {
    return p >= 0 && p < static_cast<int>(pageObjectList.size()) ? pageObjectList[Index(p)]->GetComponent<Image>()
                                                                  : nullptr;
  }
  // The tab's button: on the tab itself, or on a child (a framed tab).
  static Button* TabButton(Node& tab) {
    if (auto* button = tab.GetComponent<Button>()) return button;
    for (const auto& child : tab.children()) {
      if (auto* button = child->GetComponent<Button>()) return button;
    }
    return nullptr;
  }
  Node* Place(std::unique_ptr<Node> built, Node* parent) {
    if (!built) built = std::make_unique<Node>("Empty");
    return (parent ? parent : &node())->Adopt(std::move(built));
  }
};

}  // namespace brawlnova
