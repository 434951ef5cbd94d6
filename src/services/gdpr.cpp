/*
 * Holds the main scene back until the player may enter it. The scene is loaded early with
 * activation switched off, and one of three things lets it in: the Accept button, the end of the
 * opening interstitial, or a time-out while waiting for that interstitial. The stored consent
 * value chooses the path: zero shows the panel, anything else goes the advert way.
 * BuildConsentScene creates the panel hidden and connects its buttons to the component, whose
 * Update adds key control while the panel is visible.
 */
#include "services/gdpr.h"

#include "framework/fight_hub.h"
#include "framework/screen_hub.h"
#include "framework/services.h"
#include "platform/ads/advert_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "framework/languages/language_options.h"

namespace brawlnova {

void GDPR::Start() { StartRoutine(StartRoutineOfScene()); }

// Without an engine loading stays null, which is why the code that releases the scene tests it
// first.
void GDPR::LoadMainSceneHeld() {
  if (loading) return;
  if (Engine* e = engine()) {
    loading = e->LoadSceneAsync(kMainScene);
    if (loading) loading->allowSceneActivation = false;
  }
}

Routine GDPR::StartRoutineOfScene() {
  const int consent = Prefs().GetInt(kConsentKey);
  WriteLog("GDPR: " + std::to_string(consent));
  if (consent != 0) {
    if (gdprPanel) gdprPanel->SetActive(false);
    LoadMainSceneHeld();
    // The timer runs beside the wait below. If no interstitial is ready within 8 s, it lets the
    // scene in by itself.
    const RoutineId timer = StartRoutine(TimeOut());
    while (!AdvertService::Live() || !AdvertService::Live()->IsSplashInterstitialReady()) co_await NextFrame{};
    // Stopped before the advert is shown, so that the time-out can't switch scenes underneath it.
    // From here the callback releases the scene.
    StopRoutine(timer);
    // The callback runs frames later, so it holds its own share of the load instead of reaching
    // through this component.
    std::shared_ptr<SceneLoad> held = loading;
    AdvertService::Live()->ShowInterstitialWithCallback([held] {
      if (held) held->allowSceneActivation = true;
    });
    co_return;
  }
  if (gdprPanel) gdprPanel->SetActive(true);
  LoadMainSceneHeld();
}

Routine GDPR::TimeOut() {
  co_await RealSeconds{kTimeOutSeconds};
  if (loading) loading->allowSceneActivation = true;
}

void GDPR::OnAcceptButton() {
  // Besides choosing the other path at the next start, this value ends the advert manager's wait
  // for consent.
  Prefs().SetInt(kConsentKey, 1);
  if (loading) {
    loading->allowSceneActivation = true;
  } else if (Engine* e = engine()) {
    e->LoadSceneAsync(kMainScene);
  }
}

void GDPR::OnLinkButton() { Links().Open(privacyPolicyUrl); }

// Keys on the panel: arrows move between its two buttons, confirm presses one.
void GDPR::Update() {
  Engine* e = engine();
  if (!e || !e->eventSystem || !gdprPanel || !gdprPanel->activeInHierarchy()) return;
  EventSystem& events = *e->eventSystem;
  Selectable* current = events.selected();
  bool onPanel = false;
  // Climbs from the selected node through its parents; a selection outside the panel is replaced
  // by the panel's first selectable.
  for (const Node* n = current ? &current->node() : nullptr; n && !onPanel; n = n->parent()) onPanel = n == gdprPanel;
  if (!onPanel || !current->IsSelectable()) {
    current = EventSystem::FindFirst(*gdprPanel);
    events.SetSelected(current);
  }
  MenuInput& input = e->menuInput();
  while (std::optional<MenuKey> key = input.TakeNext()) {
    if (!current) return;
    if (*key == MenuKey::Confirm) {
      current->Submit();
      // Keys queued after a confirm are left untaken, since the press may already have started the
      // scene change.
      return;
    }
    // Y grows downwards, so Up is -1. From the link at x 215, Left gives (-1, 0) and leads to
    // Accept at x -215.
    const float dx = *key == MenuKey::Left ? -1.f : (*key == MenuKey::Right ? 1.f : 0.f);
    const float dy = *key == MenuKey::Up ? -1.f : (*key == MenuKey::Down ? 1.f : 0.f);
    if (dx == 0 && dy == 0) continue;
    events.Layout();
    if (Selectable* next = EventSystem::FindInDirection(*gdprPanel, *current, dx, dy)) {
      current = next;
      events.SetSelected(current);
    }
  }
}

namespace {

Node* LocalizedLabel(Node& parent, const std::string& name, const std::string& textName, Vec2 position, Vec2 size,
                     int fontSize) {
  Node* node = parent.AddChild(name);
  AddRect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  node->AddComponent<Text>()->fontSize = fontSize;
  node->AddComponent<LocalizedText>()->textName = textName;
  return node;
}

Button* PanelButton(Node& panel, const std::string& name, const std::string& textName, Vec2 position) {
  Node* node = panel.AddChild(name);
  AddRect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {400, 80});
  node->AddComponent<Image>();
  auto* button = node->AddComponent<Button>();
  Node* label = node->AddChild("Text");
  // Anchored to the button's corners with no size of its own, the label fills the button.
  AddRect(*label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->fontSize = 28;
  label->AddComponent<LocalizedText>()->textName = textName;
  return button;
}

}  // namespace

void BuildConsentScene(Node& root, const std::string& privacyPolicyUrl) {
  FightHub::SetLanguage();
  Node* canvasNode = root.AddChild("Canvas");
  canvasNode->AddComponent<RectTransform>();
  canvasNode->AddComponent<Canvas>();

  Node* panel = canvasNode->AddChild("ConsentPanel");
  AddRect(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 520});
  auto* frame = panel->AddComponent<Image>();
  // A deep blue panel: white texts read on it (4.5:1 and more).
  frame->color = Color{0.07f, 0.17f, 0.28f, 1};
  LocalizedLabel(*panel, "Title", "consentTitle", {0, -190}, {800, 70}, 44);
  LocalizedLabel(*panel, "Message", "consentMessage", {0, -40}, {800, 200}, 28);
  // The positions are 430 apart and each button is 400 wide, which leaves a gap of 30.
  Button* accept = PanelButton(*panel, "Accept", "consentAccept", {-215, 160});
  Button* link = PanelButton(*panel, "PrivacyPolicy", "consentPrivacyPolicy", {215, 160});
  // Hidden until StartRoutineOfScene has read the consent, so a player who accepted earlier
  // doesn't see it.
  panel->SetActive(false);

  auto* gdpr = root.AddChild("GDPR")->AddComponent<GDPR>();
  gdpr->gdprPanel = panel;
  gdpr->privacyPolicyUrl = privacyPolicyUrl;
  accept->AddListener([gdpr] { gdpr->OnAcceptButton(); });
  link->AddListener([gdpr] { gdpr->OnLinkButton(); });
}

}  // namespace brawlnova
