#pragma once
#include "platform/engine/node.h"
#include "platform/ui/widgets.h"

namespace brawlnova {

class CharacterSelectionManager;
class TemplateRegistry;
class PreviewModel;
struct MoveInfo;

// The combo move a preview model plays, from the combo catalogue; null for an idle loop.
const MoveInfo* PreviewedMove(const PreviewModel& preview);

// Writes what the shop's fighter model shows into a label, every frame: the combo
// it previews and the clothes it wears (head, body, foot), so a display without a 3D
// view still shows a combo preview or an equip.
class ModelPreviewCaption : public Component {
 public:
  CharacterSelectionManager* characterSelectionManager = nullptr;
  Text* text = nullptr;

  void Update() override;
};

void RegisterModelPreviewCaption(TemplateRegistry& registry);

}  // namespace brawlnova
