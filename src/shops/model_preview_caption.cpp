/*
 * Turns the state of the shop's preview model into one line of text. Each update takes the model
 * in the first preview slot, finds the combo move whose clip it plays, then appends a name for
 * each material on its mesh. Both lookups go backwards, from a clip or material to the catalogue
 * entry that uses it.
 */
#include "shops/model_preview_caption.h"

#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/languages/language_options.h"
#include "progression/character_info.h"
#include "progression/combo_shop_manager.h"
#include "platform/ui/component_binder.h"
#include "shops/character_selection_control.h"

namespace brawlnova {

namespace {

// A cloth's name for the material it puts on, else the material itself.
std::string ClothName(const CharacterInfo* fighter, const std::string& material) {
  if (fighter) {
    const ClothCollection& c = fighter->clothCollection;
    for (const auto* group : {&c.headItems, &c.bodyItems, &c.footItems}) {
      for (const ClothItem& cloth : *group) {
        if (cloth.material == material) return SelectedItemName(cloth.clothName);
      }
    }
  }
  return material;
}

}  // namespace

const MoveInfo* PreviewedMove(const PreviewModel& preview) {
  // An empty clip means no preview; without this test it would match any combo that has no clip of
  // its own.
  if (preview.stateClip.empty()) return nullptr;
  const ComboShopManager& combos = FightHub::config().comboShopManager;
  for (const auto* list : {&combos.combos1, &combos.combos2}) {
    for (const Combo& combo : *list) {
      // The first match wins, with combos1 searched before combos2. The result points into the
      // shared config, so it must not outlive those lists.
      if (combo.move.animationClip == preview.stateClip) return &combo.move;
    }
  }
  return nullptr;
}

void ModelPreviewCaption::Update() {
  if (!text || !characterSelectionManager || !characterSelectionManager->characterSelectionControl) return;
  Node* model = characterSelectionManager->characterSelectionControl->p1Model;
  // A model being destroyed counts as none, so the label goes blank rather than describing it.
  if (!model || model->destroying()) {
    text->text.clear();
    return;
  }
  const CharacterInfo* fighter = characterSelectionManager->currentCharacterInfo;
  std::string caption;
  if (const auto* preview = model->GetComponent<PreviewModel>()) {
    if (const MoveInfo* move = PreviewedMove(*preview)) caption = "▶ " + move->moveName;
  }
  if (const auto* mesh = model->GetComponentInChildren<SkinnedMesh>(true)) {
    // The separator is added only after existing text: move "Kick" with cloths "Cap" and "Vest"
    // gives "▶ Kick · Cap · Vest", and without a move "Cap · Vest".
    for (const std::string& material : mesh->materials) caption += (caption.empty() ? "" : " · ") + ClothName(fighter, material);
  }
  text->text = caption;
}

void RegisterModelPreviewCaption(TemplateRegistry& registry) {
  // The caption is the node's own label; the selection is the screen's root when no path is given.
  ComponentBinder<ModelPreviewCaption>(registry, "ModelPreviewCaption")
      .NodeRef("characterSelectionManager", &ModelPreviewCaption::characterSelectionManager, EmptyPath::Root)
      .Created([](ModelPreviewCaption& caption, TemplateBuild& build) {
        // Looked up late, so the node's Text need not exist yet when this component is created.
        build.Later([&caption] { caption.text = caption.node().GetComponent<Text>(); });
      });
}

}  // namespace brawlnova
