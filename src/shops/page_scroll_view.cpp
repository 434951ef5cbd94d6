/*
 * Rejects a paged list's settings unless both parent nodes and the three parts are given and each
 * colour present has three or four numbers.
 */
#include "shops/page_scroll_view.h"

namespace brawlnova {

void CheckPageScrollViewLayout(const ConfigNode& p, const TemplateCheck& check) {
  check.RequireNode(p["pageParent"]);
  check.RequireNode(p["itemPageParent"]);
  check.RequirePart(p["itemParent"]);
  check.RequirePart(p["pageTemplate"]);
  check.RequirePart(p["itemTemplate"]);
  for (const char* key : {"enablePageColor", "disablePageColor", "firstItemColor", "secondItemColor", "selectedItemColor"}) {
    // An omitted colour passes, since the view has a default for each.
    if (p.Has(key)) {
      const std::size_t n = p[key].AsFloats().size();
      if (n != 3 && n != 4) p[key].Fail("expected a colour of three or four numbers");
    }
  }
}

}  // namespace brawlnova
