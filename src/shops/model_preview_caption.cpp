#include "shops/model_preview_caption.h"

#include <nlohmann/json.hpp>

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "progression/character_info.h"
#include "progression/combo_shop_manager.h"
#include "platform/ui/templates.h"
#include "shops/character_selection_control.h"

namespace brawlnova {

namespace {

// A cloth's name for the material it puts on, else the material itself.
std::string ClothName(const CharacterInfo* fighter, const std::string& material) {
  if (fighter) {
    const ClothCollection& c = fighter->clothCollection;
    for (const auto* group : {&c.headItems, &c.bodyItems, &c.footItems}) {
      for (const ClothItem& cloth : *group) {
        if (cloth.material == material) return cloth.clothName;
      }
    }
  }
  return material;
}

// The move a clip previews, from the combo catalogue; an idle loop names none.
const MoveInfo* MoveOfClip(const std::string& clip) {
  const ComboShopManager& combos = FightHub::config().comboShopManager;
  for (const auto* list : {&combos.combos1, &combos.combos2}) {
    for (const Combo& combo : *list) {
      if (combo.move.animationClip == clip) return &combo.move;
    }
  }
  return nullptr;
}

}  // namespace

void ModelPreviewCaption::Update() {
  if (!text || !characterSelectionManager || !characterSelectionManager->characterSelectionControl) return;
  Node* model = characterSelectionManager->characterSelectionControl->p1Model;
  if (!model || model->destroying()) {
    text->text.clear();
    return;
  }
  const CharacterInfo* fighter = characterSelectionManager->currentCharacterInfo;
  std::string caption;
  if (const auto* preview = model->GetComponent<PreviewModel>(); preview && !preview->stateClip.empty()) {
    if (const MoveInfo* move = MoveOfClip(preview->stateClip)) caption = "▶ " + move->moveName;
  }
  if (const auto* mesh = model->GetComponentInChildren<SkinnedMesh>(true)) {
    for (const std::string& material : mesh->materials) caption += (caption.empty() ? "" : " · ") + ClothName(fighter, material);
  }
  text->text = caption;
}

void RegisterModelPreviewCaption(TemplateRegistry& registry) {
  registry.AddComponentType({
      "ModelPreviewCaption", "",
      [](const ConfigNode& p, const TemplateCheck& check) {
        if (p.Has("characterSelectionManager") && !p["characterSelectionManager"].AsString().empty()) {
          check.RequireNode(p["characterSelectionManager"]);
        }
      },
      [](Node& n, const nlohmann::json& p, TemplateBuild& build) {
        auto* caption = n.AddComponent<ModelPreviewCaption>();
        const std::string manager = p.value("characterSelectionManager", "");
        build.Later([caption, &n, manager, &build] {
          caption->text = n.GetComponent<Text>();
          if (Node* m = manager.empty() ? &build.root() : build.FindNode(manager)) {
            caption->characterSelectionManager = m->GetComponent<CharacterSelectionManager>();
          }
        });
      },
      {}, [](Node& n) -> Component* { return n.GetComponent<ModelPreviewCaption>(); }});
}

}  // namespace brawlnova
