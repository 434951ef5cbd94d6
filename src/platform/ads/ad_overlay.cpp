/*
 * Builds a tree of UI nodes for adverts once and then makes it mirror the network's state every
 * frame. Create lays out the banner, the interstitial and the rewarded video, all hidden. Each
 * Update first gives the network the screen density and the elapsed time, and then Sync reads its
 * Screen() and switches nodes, words and input to match. The close buttons only tell the network,
 * so an advert disappears when a later Sync sees the changed state. Child names such as "Advert"
 * and "Close" are the link between building the nodes and finding them again.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace brawlnova {

namespace {

constexpr Color kBackdrop{0, 0, 0, 1};
constexpr Color kAdvert{0.95f, 0.75f, 0.2f, 1};
constexpr Color kBannerColor{0.2f, 0.5f, 0.9f, 1};

Text* Label(Node& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size, int fontSize) {
  Node* node = parent.AddChild(name);
  AddRect(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* label = node->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = Color{1, 1, 1, 1};
  return label;
}

// A full-screen advert: a blank backdrop, the advert's box and its close control
// in the top right corner.
Node* FullScreen(Node& canvas, const std::string& name, const std::string& title, AdNetwork& network) {
  Node* root = canvas.AddChild(name);
  AddRect(*root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  root->AddComponent<Image>()->color = kBackdrop;
  Node* box = root->AddChild("Advert");
  AddRect(*box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {760, 420});
  auto* image = box->AddComponent<Image>();
  image->sprite = "advert";
  image->color = kAdvert;
  Label(*box, "Title", title, {0, -60}, {700, 90}, 48);
  Node* close = root->AddChild("Close");
  AddRect(*close, {1, 0}, {1, 0}, {-130, 60}, {220, 90});
  close->AddComponent<Image>();
  // The listener keeps a reference to the network, so the network must outlive this button. Both
  // full-screen adverts use the same call, and the network decides which one is closed.
  close->AddComponent<Button>()->AddListener([&network] { network.CloseShown(); });
  Node* label = close->AddChild("Label");
  AddRect(*label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  label->AddComponent<Text>()->text = "Close ✕";
  root->SetActive(false);
  return root;
}

}  // namespace

AdOverlay* AdOverlay::Create(Node& parent, AdNetwork& network) {
  Node* canvasNode = parent.AddChild(kNodeName);
  canvasNode->AddComponent<RectTransform>();
  auto* canvas = canvasNode->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* overlay = canvasNode->AddComponent<AdOverlay>();
  overlay->network = &network;

  overlay->banner = canvasNode->AddChild("Banner");
  // The centre sits half a height in from the edge the strip is anchored to: 100 units give y =
  // -50 and height 100, so the strip touches the edge.
  AddRect(*overlay->banner, {0, 1}, {1, 1}, {0, -static_cast<float>(network.settings().bannerHeightUnits) / 2},
          {0, static_cast<float>(network.settings().bannerHeightUnits)});
  overlay->banner->AddComponent<Image>()->color = kBannerColor;
  Node* bannerText = overlay->banner->AddChild("Label");
  AddRect(*bannerText, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  bannerText->AddComponent<Text>()->text = "Test advert · banner";
  overlay->banner->SetActive(false);

  overlay->interstitial = FullScreen(*canvasNode, "Interstitial", "Test advert", network);
  overlay->rewarded = FullScreen(*canvasNode, "Rewarded", "Rewarded video", network);
  // Needs the rewarded tree from the line above, since it looks up the "Advert" box by name. The
  // text starts empty because Sync writes it while the video is up.
  overlay->countdown = Label(*overlay->rewarded->Find("Advert"), "Countdown", "", {0, 80}, {700, 70}, 36);
  return overlay;
}

void AdOverlay::Update() {
  if (!network) return;
  Engine* e = engine();
  auto* canvas = node().GetComponent<Canvas>();
  // Pixels per canvas unit: a screen 2160 high over a reference height of 1080 gives 2. A
  // reference height of 0 skips the call, which avoids dividing by it.
  if (e && canvas && canvas->referenceHeight > 0) network->SetDensity(e->screenHeight / canvas->referenceHeight);
  if (e) network->Tick(e->unscaledDeltaTime());
  Sync();
}

void AdOverlay::Sync() {
  const AdScreenState screen = network->Screen();
  const bool interstitialUp = screen.showing && screen.format == AdFormat::Interstitial;
  const bool videoUp = screen.showing && screen.format == AdFormat::Rewarded;
  // SetActive is called only when the state differs, so a steady frame leaves the nodes alone.
  if (interstitial->activeSelf() != interstitialUp) interstitial->SetActive(interstitialUp);
  if (rewarded->activeSelf() != videoUp) rewarded->SetActive(videoUp);
  if (banner->activeSelf() != screen.bannerVisible) banner->SetActive(screen.bannerVisible);
  const Texts words = texts ? texts() : Texts{};
  ShowTexts(words);
  if (videoUp) {
    std::string waiting = words.rewardIn;
    if (const size_t at = waiting.find("%seconds%"); at != std::string::npos) {
      // The 9 is the length of "%seconds%", and only its first occurrence is replaced. Rounding up
      // turns 4.2 seconds into 5 and 0.3 into 1, so 0 does not show while time remains. A text
      // without the placeholder is shown as it is.
      waiting.replace(at, 9, std::to_string(static_cast<int>(std::ceil(screen.remaining))));
    }
    countdown->text = screen.rewarded ? words.rewardEarned : waiting;
  }
  if (Engine* e = engine(); e && e->eventSystem) {
    Node* up = interstitialUp ? interstitial : (videoUp ? rewarded : nullptr);
    if (up) {
      // Set again on every frame while an advert is up, so it takes the place of a modal node that
      // another screen set in between.
      e->eventSystem->modal = up;
    } else if (e->eventSystem->modal == interstitial || e->eventSystem->modal == rewarded) {
      // Cleared only when the modal node is one of this overlay's own, so a dialog opened by
      // another screen keeps its input.
      e->eventSystem->modal = nullptr;
    }
  }
}

void AdOverlay::ShowTexts(const Texts& words) {
  // A path that leads to no node, or to one without a Text, is skipped, and an unchanged text is
  // not written again. The countdown is not set here because Sync composes it.
  auto set = [](Node* node, const char* path, const std::string& text) {
    Node* label = node ? node->Find(path) : nullptr;
    if (auto* t = label ? label->GetComponent<Text>() : nullptr; t && t->text != text) t->text = text;
  };
  set(interstitial, "Advert/Title", words.testAdvert);
  set(interstitial, "Close/Label", words.close);
  set(rewarded, "Advert/Title", words.rewardedVideo);
  set(rewarded, "Close/Label", words.close);
  set(banner, "Label", words.banner);
}

void AdOverlay::OnDestroy() {
  Engine* e = engine();
  // The event system would otherwise go on pointing at a node of this overlay after it is gone.
  if (e && e->eventSystem && (e->eventSystem->modal == interstitial || e->eventSystem->modal == rewarded)) {
    e->eventSystem->modal = nullptr;
  }
}

}  // namespace brawlnova
