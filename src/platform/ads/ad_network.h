#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// Builds without threads (the browser's) leave the network's own thread out; the
// network then raises its events inline in the frame.
#ifndef BRAWLNOVA_ADVERT_THREAD
#define BRAWLNOVA_ADVERT_THREAD 1
#endif
#if BRAWLNOVA_ADVERT_THREAD
#include <thread>
#endif

namespace brawlnova {

// How the simulated advert network answers.
struct AdNetworkSettings {
  double fillRate = 1;         // chance that a load is filled, 0..1
  double loadLatency = 0.5;    // seconds from a load to its answer
  std::string failureMessage = "No fill";
  double rewardedLength = 5;   // seconds a rewarded video plays before it rewards
  int bannerHeightUnits = 50;  // the standard banner's height in density-independent units
  std::uint64_t seed = 1;      // fill decisions are reproducible from it
};

// One advert event, with the message of a failed load.
enum class AdEventKind { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };
const char* AdEventName(AdEventKind kind);

enum class AdFormat { Interstitial, Rewarded, Banner };

class AdNetwork;

// The handlers of one advert object. They are called on the network's thread (or,
// in the inline and stepped modes, on the thread that raises the event).
class AdObject {
 public:
  using Handler = std::function<void(const std::string& message)>;
  AdObject(AdNetwork& network, AdFormat format, std::string unit);
  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }

  // Replaces the handler of one event kind; an empty handler unsubscribes.
  void On(AdEventKind kind, Handler handler);
  // Drops every handler (the owner is going away).
  void ClearHandlers();
  bool IsLoaded() const;

 protected:
  friend class AdNetwork;
  void Raise(AdEventKind kind, const std::string& message);
  AdNetwork& network_;

 private:
  AdFormat format_;
  std::string unit_;
  mutable std::mutex handlersMutex_;
  std::vector<std::pair<AdEventKind, Handler>> handlers_;
};

// A full-screen advert made for one ad unit: load, show, destroy.
class InterstitialAd : public AdObject {
 public:
  using AdObject::AdObject;
  void Load();
  void Show();
  void Destroy();
};

// The network's single rewarded-video object; each load names the ad unit.
class RewardedVideoAd : public AdObject {
 public:
  using AdObject::AdObject;
  void Load(const std::string& unit);
  void Show();
};

// A strip of the standard banner size at the bottom of the screen.
class BannerView : public AdObject {
 public:
  using AdObject::AdObject;
  void Load();
  void Show();
  int HeightInPixels() const;
};

// What the network is drawing over the game at the moment.
struct AdScreenState {
  bool showing = false;   // a full-screen advert covers the game
  AdFormat format = AdFormat::Interstitial;
  double remaining = 0;   // rewarded video: seconds until the reward
  bool rewarded = false;  // rewarded video: the reward has been granted
  bool bannerVisible = false;
  int bannerHeightPixels = 0;
};

// A stand-in of a mobile advert network. Loads are answered after the configured
// latency, filled at the configured rate; full-screen adverts stay on screen until
// the player closes them, and a rewarded video rewards once it has played through.
//
// The network's clock is fed once a frame by the game's main loop (Tick), which
// also decides what has become due. In the threaded mode the due events are
// raised on the network's own thread: Tick hands them over only when something is
// due and then returns once that thread has raised them all, so a run is
// reproducible from its seed; a frame with nothing due never touches the thread.
// The inline mode raises the same rounds of events on the caller's thread inside
// Tick (builds without threads). In the stepped mode due events wait in a queue
// until the caller raises them one by one (tests).
class AdNetwork {
 public:
  // A build without the network's thread runs a Threaded network Inline.
  enum class Mode { Threaded, Inline, Stepped };
  AdNetwork(AdNetworkSettings settings, Mode mode);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  const AdNetworkSettings& settings() const { return settings_; }
  Mode mode() const { return mode_; }

  void Initialize(const std::string& applicationId);
  bool initialized() const;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unit);
  RewardedVideoAd& Rewarded() { return *rewarded_; }
  std::shared_ptr<BannerView> CreateBanner(const std::string& unit);

  // Changes the share of loads that are filled from now on (0..1).
  void SetFillRate(double fillRate);

  // Pixels per density-independent unit, from the screen the front end reports.
  void SetDensity(double pixelsPerUnit);

  // Advances the network's clock; once a frame. Threaded: when events are due,
  // waits until the network's thread has raised them. Inline: raises them here.
  // Stepped: queues them for RaiseNext.
  void Tick(double seconds);
  // How many times Tick has handed events to the network's thread (threaded mode).
  std::uint64_t handOvers() const;

  // The player's answers to what is on screen.
  void CloseShown();   // the close control of a full-screen advert
  void ClickBanner();  // a tap on the banner: opening, leaving the application, closed

  AdScreenState Screen() const;

  // Stepped mode: the events waiting to be raised, as "format event" lines, and
  // raising them on the caller's thread. Raise(i) lets a test reorder them.
  std::vector<std::string> Pending() const;
  bool RaiseNext() { return Raise(0); }
  bool Raise(size_t index);
  void RaiseAll();

 private:
  friend class AdObject;
  friend class InterstitialAd;
  friend class RewardedVideoAd;
  friend class BannerView;

  enum class State { Idle, Loading, Loaded, Failed, Shown };
  struct Entry {
    std::weak_ptr<AdObject> object;
    AdObject* raw = nullptr;
    std::string unit;
    State state = State::Idle;
    double answerAt = 0;
    bool destroyed = false;
  };
  struct Event {
    std::shared_ptr<AdObject> object;
    AdEventKind kind = AdEventKind::Loaded;
    std::string message;
  };

  Entry* Find(const AdObject* object);
  void StartLoad(AdObject* object);
  void ShowObject(AdObject* object);
  void DestroyObject(AdObject* object);
  bool IsLoaded(const AdObject* object) const;
  void Queue(Entry& entry, AdEventKind kind, std::string message = {});
  // Moves the clock and collects what became due. Needs mutex_.
  void AdvanceLocked(double seconds);
  void RaiseEvent(const Event& event);
  // Raises the queued events, round after round while handlers queue more; takes
  // and gives back the held lock around the handlers.
  void RaiseRounds(std::unique_lock<std::mutex>& lock);
  void Run();

  AdNetworkSettings settings_;
  Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::mt19937_64 random_;
  std::uniform_real_distribution<double> fill_{0.0, 1.0};
  double now_ = 0;
  double density_ = 1;
  bool initialized_ = false;
  std::vector<Entry> entries_;
  std::deque<Event> events_;
  // Threaded: hand-overs asked of the thread and those it has finished.
  std::uint64_t handOversAsked_ = 0, handOversDone_ = 0;
  bool stopping_ = false;
  // The full-screen advert on screen, and the banner.
  AdObject* shown_ = nullptr;
  double shownRemaining_ = 0;
  bool shownRewarded_ = false;
  AdObject* bannerShown_ = nullptr;

  std::shared_ptr<RewardedVideoAd> rewarded_;
#if BRAWLNOVA_ADVERT_THREAD
  std::thread thread_;
#endif
};

}  // namespace brawlnova
