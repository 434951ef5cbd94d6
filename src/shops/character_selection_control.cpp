/*
 * Builds and dresses the preview models for fighter selection and draws the portrait grid.
 * CharacterSelectionManager records the chosen index, has CharacterSelectionControl replace the
 * model of that player, and then calls its listener. The control keeps one model for each of three
 * player places; combo previews and cloth changes act on the first player's model. An index is a
 * position in the current mode's list of selectable fighters, so it has meaning only within that
 * mode.
 */
#include "shops/character_selection_control.h"

#include "framework/fight_hub.h"
#include "bridge/global_info.h"
#include "framework/services.h"
#include "platform/ui/component_binder.h"

namespace brawlnova {

namespace {

const Color kUnlockedTint{1, 1, 1, 1};
const Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

// A setting of three numbers; absent leaves the control's own.
std::optional<Vec3> ReadVec3(const PropertyRead& r) {
  if (!r.Has()) return std::nullopt;
  const std::vector<float> v = r.Setting().AsFloats();
  // A setting that is present must have exactly three numbers. A shorter or longer list is
  // reported as an error and not padded or cut.
  if (v.size() != 3) r.Setting().Fail("expected three numbers");
  return Vec3{v[0], v[1], v[2]};
}

SkinnedMesh* FirstSkinnedMesh(Node* model) {
  return model ? model->GetComponentInChildren<SkinnedMesh>(true) : nullptr;
}

}  // namespace

// Picks one entry at random. The pointer refers into the list itself, so it holds only while the
// list is unchanged; an empty list gives null.
const CharacterSelectionAnimationInfo* CharacterSelectionAnimationOptions::RandomAnimation() const {
  if (characterSelectionAnimationInfo.empty()) return nullptr;
  return &characterSelectionAnimationInfo[static_cast<size_t>(
      RandomRange(static_cast<int>(characterSelectionAnimationInfo.size())))];
}

void CharacterSelectionControl::Awake() {
  characterSelectionAnimationOptions = &FightHub::config().characterSelectionAnimationOptions;
  controller1 = kControllerName;
}

std::vector<CharacterInfo*> CharacterSelectionControl::GetSelectableCharacters() {
  switch (FightHub::gameMode()) {
    case GameMode::StoryMode: return FightHub::GetStoryModeSelectableCharacters();
    case GameMode::TrainingRoom: return FightHub::GetTrainingRoomSelectableCharacters();
    default: return FightHub::GetVersusModeSelectableCharacters();
  }
}

// Returns a reference to the field itself, so the caller can clear and refill the slot through it.
// A number other than 1 or 2 means the third place.
Node*& CharacterSelectionControl::ModelSlot(int player) {
  if (player == 1) return p1Model;
  if (player == 2) return p2Model;
  return p3Model;
}

// The new node belongs to the caller and has no parent until Adopt takes it over.
std::unique_ptr<Node> CharacterSelectionControl::InstantiatePlayerModel(const CharacterInfo& character) {
  auto model = std::make_unique<Node>(character.characterModel.empty() ? "Model" : character.characterModel);
  model->AddComponent<RectTransform>();
  model->AddComponent<PreviewModel>()->model = character.characterModel;
  model->AddComponent<Animator>();
  // One material per clothing slot (head, body, foot), each the fighter's first
  // cloth of the slot, so dressing one slot leaves the others as they are.
  const std::string plain = character.characterModel + "_material";
  // A slot without cloth items falls back to the model's plain material: a model named "Fighter"
  // gets "Fighter_material".
  auto first = [&plain](const std::vector<ClothItem>& group) { return group.empty() ? plain : group.front().material; };
  const ClothCollection& clothes = character.clothCollection;
  model->AddComponent<SkinnedMesh>()->materials = {first(clothes.headItems), first(clothes.bodyItems),
                                                   first(clothes.footItems)};
  model->AddComponent<HitBox>();
  return model;
}

void CharacterSelectionControl::CreatePlayerModel(int player, int characterIndex) {
  const std::vector<CharacterInfo*> fighters = GetSelectableCharacters();
  // An index out of range returns before anything is touched, so the model already on show stays.
  if (characterIndex < 0 || characterIndex >= static_cast<int>(fighters.size())) return;
  Node*& slot = ModelSlot(player);
  if (slot) slot->Destroy();
  // Cleared at once, so the slot does not point at a destroyed node while the new model is being
  // built.
  slot = nullptr;

  Node* anchor = player == 1 ? portrait1 : (player == 2 ? portrait2 : portrait3);
  const Vec3& position = player == 1 ? p1Position : (player == 2 ? p2Position : p3Position);
  const Vec3& rotation = player == 1 ? p1Rotation : (player == 2 ? p2Rotation : p3Rotation);
  const Vec3& scale = player == 1 ? p1Scale : (player == 2 ? p2Scale : p3Scale);
  // Without a portrait node for this player, the model hangs from the control's own node. Adopt
  // takes ownership and returns the plain pointer used from here on.
  Node* model = (anchor ? anchor : &node())->Adopt(InstantiatePlayerModel(*fighters[static_cast<size_t>(characterIndex)]));
  auto* preview = model->GetComponent<PreviewModel>();
  preview->localPosition = position;
  preview->localEulerAngles = rotation;
  preview->localScale = scale;
  // The rectangle takes only x and y; the depth is kept in the preview's localPosition.
  if (auto* rt = model->GetComponent<RectTransform>()) rt->anchoredPosition = Vec2{position.x, position.y};

  // Display only: the model never takes part in a fight.
  if (HitBox* hitBox = model->GetComponent<HitBox>()) Node::DestroyComponent(hitBox);

  // A model may be asked for before this control has woken, so the options are fetched here when
  // they are still unset.
  if (!characterSelectionAnimationOptions) Awake();
  // With no animation entries the model is still created and stored, only without a controller or
  // a playing state.
  if (const CharacterSelectionAnimationInfo* entry =
          characterSelectionAnimationOptions ? characterSelectionAnimationOptions->RandomAnimation() : nullptr) {
    preview->controller = controller1;
    preview->stateClip = entry->idleAnimation;
    preview->avatar = entry->avatar;
    auto* animator = model->GetComponent<Animator>();
    animator->clips.push_back({kStateName, 0});  // an idle loop: no end to wait for
    animator->Play(kStateName);
  }
  slot = model;
}

void CharacterSelectionControl::PlayComboPreview(const std::string& clip) {
  // Combos are previewed on the first player's model only, and nothing happens before one has been
  // created.
  if (!p1Model) return;
  auto* preview = p1Model->GetComponent<PreviewModel>();
  auto* animator = p1Model->GetComponent<Animator>();
  if (!preview || !animator) return;
  preview->controller = controller1;
  preview->stateClip = clip;
  // The state keeps one fixed name while stateClip says which clip it stands for, so the entry is
  // added only if the model has none yet, and repeated previews do not pile up entries.
  if (!animator->HasClip(kStateName)) animator->clips.push_back({kStateName, 0});
  animator->Play(kStateName);
}

void CharacterSelectionControl::ReplaceMaterial(ClothSlot slot, const std::string& material) {
  SkinnedMesh* mesh = FirstSkinnedMesh(p1Model);
  if (!mesh) return;
  const size_t index = static_cast<size_t>(slot);
  // A list that is too short grows to reach the slot, and the added entries take the new material
  // too. With one entry and index 2, the list becomes three long and entries 1 and 2 both get it.
  if (mesh->materials.size() <= index) mesh->materials.resize(index + 1, material);
  mesh->materials[index] = material;
}

void CharacterSelectionControl::ChangeHeadMaterial(const std::string& material) {
  ReplaceMaterial(ClothSlot::Head, material);
}
void CharacterSelectionControl::ChangeBodyMaterial(const std::string& material) {
  ReplaceMaterial(ClothSlot::Body, material);
}
void CharacterSelectionControl::ChangeFootMaterial(const std::string& material) {
  ReplaceMaterial(ClothSlot::Foot, material);
}

// ---- portraits ----

void DrawCharacterPortraits(const std::vector<Image*>& images, const std::string& noCharacterSprite, bool fillRemaining,
                            bool log) {
  const std::vector<CharacterInfo*> fighters = CharacterSelectionControl::GetSelectableCharacters();
  const ExpAndCoinConfigs& variables = FightHub::config().expAndCoinConfigs;
  for (size_t i = 0; i < images.size(); ++i) {
    Image* image = images[i];
    // A missing image is skipped but still uses up its index, so the images after it keep their
    // own fighters.
    if (!image) continue;
    if (i < fighters.size()) {
      if (log) WriteLog("i : " + std::to_string(i));
      image->node().SetActive(true);
      image->sprite = fighters[i]->portrait;
      // The position in the list doubles as the number the unlock check asks for, so images and
      // fighters must stay in the same order. A locked fighter keeps its portrait, at half
      // brightness and with the lock shown if the image has one.
      const bool unlocked = variables.IsCharacterUnlocked(static_cast<int>(i));
      if (Node* lock = image->node().Find("LockImage")) lock->SetActive(!unlocked);
      image->color = unlocked ? kUnlockedTint : kLockedTint;
    } else if (fillRemaining) {
      // Images beyond the last fighter show the placeholder sprite, or are hidden when no sprite
      // is named. Without fillRemaining they are left as they were.
      if (!noCharacterSprite.empty()) {
        image->sprite = noCharacterSprite;
      } else {
        image->node().SetActive(false);
      }
    }
  }
}

// ---- CharacterSelectionManager ----

void CharacterSelectionManager::TrySelectCharacter(int index, int player) {
  // The index comes first because the lookup on the next line reads it. The callback runs last,
  // when both the fighter and the model have been updated.
  characterIndex = index;
  currentCharacterInfo = GetCurrentCharacterInfo();
  if (characterSelectionControl) characterSelectionControl->CreatePlayerModel(player, index);
  if (trySelectCharacterCallback) trySelectCharacterCallback();
}

CharacterInfo* CharacterSelectionManager::GetCurrentCharacterInfo() const {
  const std::vector<CharacterInfo*> fighters = FightHub::GetSelectableCharacters();
  // The index is checked on each call, since the list depends on the mode and may be shorter than
  // when the index was chosen.
  return characterIndex >= 0 && characterIndex < static_cast<int>(fighters.size())
             ? fighters[static_cast<size_t>(characterIndex)]
             : nullptr;
}

void CharacterSelectionManager::SetFirstComboOfCurrentSelectedCharacter(int comboIndex) {
  // The choice is written to the fighter's own record, not to this manager. Without a selected
  // fighter it is dropped.
  if (currentCharacterInfo) currentCharacterInfo->SetFirstCombo(comboIndex);
}

void CharacterSelectionManager::SetSecondComboOfCurrentSelectedCharacter(int comboIndex) {
  if (currentCharacterInfo) currentCharacterInfo->SetSecondCombo(comboIndex);
}

// No placeholder and no filling: a shop's images beyond the last fighter keep their state.
void CharacterSelectionManager::UpdateCharacterPortraits() { DrawCharacterPortraits(characters, "", false, false); }

// ---- templates ----

void RegisterCharacterSelectionControl(TemplateRegistry& registry) {
  using C = CharacterSelectionControl;
  // An empty portrait path stays null here, and CreatePlayerModel then uses the control's own
  // node.
  ComponentBinder<C>(registry, "CharacterSelectionControl")
      .NodeRef("portrait1", &C::portrait1, EmptyPath::Unset)
      .NodeRef("portrait2", &C::portrait2, EmptyPath::Unset)
      .NodeRef("portrait3", &C::portrait3, EmptyPath::Unset)
      .Property<Vec3>("p1Position", ReadVec3, &C::p1Position)
      .Property<Vec3>("p1Rotation", ReadVec3, &C::p1Rotation)
      .Property<Vec3>("p1Scale", ReadVec3, &C::p1Scale)
      .Property<Vec3>("p2Position", ReadVec3, &C::p2Position)
      .Property<Vec3>("p2Rotation", ReadVec3, &C::p2Rotation)
      .Property<Vec3>("p2Scale", ReadVec3, &C::p2Scale)
      .Property<Vec3>("p3Position", ReadVec3, &C::p3Position)
      .Property<Vec3>("p3Rotation", ReadVec3, &C::p3Rotation)
      .Property<Vec3>("p3Scale", ReadVec3, &C::p3Scale);
  // A shop's selection: its model control ("characterSelectionControl", a node
  // path; the same node when empty) and its portrait images ("characters").
  using M = CharacterSelectionManager;
  ComponentBinder<M>(registry, "CharacterSelectionManager")
      .NodeRef("characterSelectionControl", &M::characterSelectionControl, EmptyPath::OwnNode)
      .NodeRefs("characters", &M::characters);
}

}  // namespace brawlnova
