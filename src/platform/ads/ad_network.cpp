/*
 * Simulates advert loading and showing on a clock that moves only when Tick is called. Load and
 * show requests change the state of an object's entry, and whatever they or the clock bring about
 * is queued in events_. Tick then raises the queue inline or on the network's thread, or leaves it
 * for Raise in stepped mode. One mutex guards entries, queue and screen state; it is released
 * while handlers run, so they can call back into the network.
 */
#include "platform/ads/ad_network.h"

#include <algorithm>
#include <cmath>

namespace brawlnova {

namespace {
constexpr const char* kInvalidUnit = "Invalid ad unit";
// Events a handler causes while events are being raised are raised in the same
// tick; the cap only guards against handlers that answer each event with another.
constexpr int kMaxRoundsPerTick = 64;

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}
}  // namespace

const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded: return "loaded";
    case AdEventKind::FailedToLoad: return "failed";
    case AdEventKind::Opening: return "opening";
    case AdEventKind::Started: return "started";
    case AdEventKind::Rewarded: return "rewarded";
    case AdEventKind::Closed: return "closed";
    case AdEventKind::LeavingApplication: return "leaving";
  }
  return "?";
}

// ---- objects ----

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string unit)
    : network_(network), format_(format), unit_(std::move(unit)) {}

void AdObject::On(AdEventKind kind, Handler handler) {
  std::lock_guard lock(handlersMutex_);
  // Removing the old handler first keeps at most one per kind, and lets an empty handler simply
  // leave none.
  std::erase_if(handlers_, [kind](const auto& h) { return h.first == kind; });
  if (handler) handlers_.emplace_back(kind, std::move(handler));
}

void AdObject::ClearHandlers() {
  std::lock_guard lock(handlersMutex_);
  handlers_.clear();
}

bool AdObject::IsLoaded() const { return network_.IsLoaded(this); }

void AdObject::Raise(AdEventKind kind, const std::string& message) {
  Handler handler;
  {
    std::lock_guard lock(handlersMutex_);
    for (const auto& [k, h] : handlers_) {
      if (k == kind) handler = h;
    }
  }
  // Called on a copy after the lock is gone, so a handler can call On or ClearHandlers on its own
  // object without deadlocking.
  if (handler) handler(message);
}

void InterstitialAd::Load() { network_.StartLoad(this); }
void InterstitialAd::Show() { network_.ShowObject(this); }
void InterstitialAd::Destroy() { network_.DestroyObject(this); }

void RewardedVideoAd::Load(const std::string& unit) {
  {
    std::lock_guard lock(network_.mutex_);
    if (AdNetwork::Entry* e = network_.Find(this)) e->unit = unit;
  }
  // StartLoad locks the same non-recursive mutex, so the block above has to end first.
  network_.StartLoad(this);
}
void RewardedVideoAd::Show() { network_.ShowObject(this); }

void BannerView::Load() { network_.StartLoad(this); }
void BannerView::Show() { network_.ShowObject(this); }
int BannerView::HeightInPixels() const { return network_.Screen().bannerHeightPixels; }

// ---- the network ----

AdNetwork::AdNetwork(AdNetworkSettings settings, Mode mode)
    : settings_(std::move(settings)), mode_(mode), random_(settings_.seed) {
  settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
  // The negated test also turns NaN into 0, which a plain "less than zero" would let through.
  if (!(settings_.loadLatency >= 0)) settings_.loadLatency = 0;
  rewarded_ = std::make_shared<RewardedVideoAd>(*this, AdFormat::Rewarded, "");
  entries_.push_back(Entry{rewarded_, rewarded_.get(), ""});
#if BRAWLNOVA_ADVERT_THREAD
  if (mode_ == Mode::Threaded) thread_ = std::thread([this] { Run(); });
#else
  if (mode_ == Mode::Threaded) mode_ = Mode::Inline;
#endif
}

AdNetwork::~AdNetwork() {
#if BRAWLNOVA_ADVERT_THREAD
  if (thread_.joinable()) {
    {
      // Setting the flag under the lock keeps Run from missing the wake between its check and its
      // sleep. The lock must be released before join, because Run needs it to leave its wait.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
#endif
}

void AdNetwork::Initialize(const std::string& applicationId) {
  std::lock_guard lock(mutex_);
  initialized_ = !applicationId.empty();
}

bool AdNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& unit) {
  auto ad = std::make_shared<InterstitialAd>(*this, AdFormat::Interstitial, unit);
  std::lock_guard lock(mutex_);
  // This moves entries within the vector, so a pointer from Find is good only while the lock that
  // covered the lookup is held.
  std::erase_if(entries_, [](const Entry& e) { return e.destroyed || e.object.expired(); });
  entries_.push_back(Entry{ad, ad.get(), unit});
  return ad;
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unit) {
  auto ad = std::make_shared<BannerView>(*this, AdFormat::Banner, unit);
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{ad, ad.get(), unit});
  return ad;
}

void AdNetwork::SetFillRate(double fillRate) {
  std::lock_guard lock(mutex_);
  settings_.fillRate = std::clamp(fillRate, 0.0, 1.0);
}

void AdNetwork::SetDensity(double pixelsPerUnit) {
  std::lock_guard lock(mutex_);
  density_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
}

// Needs mutex_ held. Destroyed entries count as absent, so late calls on a destroyed advert fall
// through the callers' null checks.
AdNetwork::Entry* AdNetwork::Find(const AdObject* object) {
  for (Entry& e : entries_) {
    if (e.raw == object && !e.destroyed) return &e;
  }
  return nullptr;
}

bool AdNetwork::IsLoaded(const AdObject* object) const {
  std::lock_guard lock(mutex_);
  for (const Entry& e : entries_) {
    if (e.raw == object && !e.destroyed) return e.state == State::Loaded;
  }
  return false;
}

void AdNetwork::Queue(Entry& entry, AdEventKind kind, std::string message) {
  // The event takes shared ownership, keeping the object alive until its handler has run; an
  // object already released gets no event.
  if (auto object = entry.object.lock()) events_.push_back(Event{std::move(object), kind, std::move(message)});
}

void AdNetwork::StartLoad(AdObject* object) {
  std::lock_guard lock(mutex_);
  Entry* e = Find(object);
  // Only an idle or failed entry starts loading. A repeated call therefore neither postpones a
  // pending answer nor discards a loaded advert.
  if (!e || e->state == State::Loading || e->state == State::Loaded || e->state == State::Shown) return;
  e->state = State::Loading;
  e->answerAt = now_ + settings_.loadLatency;
}

void AdNetwork::ShowObject(AdObject* object) {
  std::lock_guard lock(mutex_);
  Entry* e = Find(object);
  if (!e || e->state != State::Loaded) return;  // showing an advert that is not loaded does nothing
  // A banner stays Loaded, does not occupy the full-screen slot and queues no event when shown.
  if (object->format() == AdFormat::Banner) {
    bannerShown_ = object;
    return;
  }
  if (shown_) return;  // one full-screen advert at a time
  e->state = State::Shown;
  shown_ = object;
  shownRemaining_ = settings_.rewardedLength;
  shownRewarded_ = false;
  Queue(*e, object->format() == AdFormat::Rewarded ? AdEventKind::Started : AdEventKind::Opening);
}

void AdNetwork::DestroyObject(AdObject* object) {
  std::lock_guard lock(mutex_);
  Entry* e = Find(object);
  if (!e) return;
  // Only marked here; the entry itself is removed by the next CreateInterstitial.
  e->destroyed = true;
  if (shown_ == object) shown_ = nullptr;
  std::erase_if(events_, [object](const Event& ev) { return ev.object.get() == object; });
}

void AdNetwork::CloseShown() {
  std::lock_guard lock(mutex_);
  if (!shown_) return;
  if (Entry* e = Find(shown_)) {
    // Back to Idle, so the object must be loaded again before its next show. Closing a rewarded
    // video early queues Closed without Rewarded, since the countdown stops once shown_ is
    // cleared.
    e->state = State::Idle;
    Queue(*e, AdEventKind::Closed);
  }
  shown_ = nullptr;
}

void AdNetwork::ClickBanner() {
  std::lock_guard lock(mutex_);
  if (!bannerShown_) return;
  if (Entry* e = Find(bannerShown_)) {
    e->state = State::Idle;
    Queue(*e, AdEventKind::Opening);
    Queue(*e, AdEventKind::LeavingApplication);
    Queue(*e, AdEventKind::Closed);
  }
  bannerShown_ = nullptr;
}

AdScreenState AdNetwork::Screen() const {
  std::lock_guard lock(mutex_);
  AdScreenState s;
  s.showing = shown_ != nullptr;
  if (shown_) s.format = shown_->format();
  s.remaining = std::max(0.0, shownRemaining_);
  s.rewarded = shownRewarded_;
  s.bannerVisible = bannerShown_ != nullptr;
  // Rounded to the nearest pixel: 50 units at a density of 2.625 give 131.25, reported as 131.
  s.bannerHeightPixels = static_cast<int>(std::lround(settings_.bannerHeightUnits * density_));
  return s;
}

void AdNetwork::AdvanceLocked(double seconds) {
  now_ += seconds > 0 ? seconds : 0;
  for (Entry& e : entries_) {
    if (e.destroyed || e.state != State::Loading || e.answerAt > now_) continue;
    // An empty unit fails before a number is drawn, so it does not shift the seeded sequence.
    // Draws lie in [0, 1), so a rate of 1 fills each named unit and a rate of 0 fills none.
    const bool filled = !e.unit.empty() && fill_(random_) < settings_.fillRate;
    e.state = filled ? State::Loaded : State::Failed;
    if (filled) {
      Queue(e, AdEventKind::Loaded);
    } else {
      Queue(e, AdEventKind::FailedToLoad, e.unit.empty() ? kInvalidUnit : settings_.failureMessage);
    }
  }
  // The flag limits the reward to one per showing. With 5 seconds and ticks of 2, the remainder
  // goes 3, 1, -1 and the reward is queued on the third tick; the video stays up until CloseShown.
  if (shown_ && shown_->format() == AdFormat::Rewarded && !shownRewarded_) {
    shownRemaining_ -= seconds > 0 ? seconds : 0;
    if (shownRemaining_ <= 0) {
      shownRewarded_ = true;
      if (Entry* e = Find(shown_)) Queue(*e, AdEventKind::Rewarded);
    }
  }
}

void AdNetwork::RaiseEvent(const Event& event) { event.object->Raise(event.kind, event.message); }

void AdNetwork::RaiseRounds(std::unique_lock<std::mutex>& lock) {
  for (int round = 0; round < kMaxRoundsPerTick && !events_.empty(); ++round) {
    std::deque<Event> due;
    // Taking the whole round out lets handlers queue new events without disturbing the loop below;
    // those form the next round. Events left when the cap is reached wait for the next Tick.
    due.swap(events_);
    lock.unlock();
    for (const Event& event : due) RaiseEvent(event);
    lock.lock();
  }
}

void AdNetwork::Tick(double seconds) {
  std::unique_lock lock(mutex_);
  AdvanceLocked(seconds);
  if (mode_ == Mode::Stepped || events_.empty()) return;
  if (mode_ == Mode::Inline) {
    RaiseRounds(lock);
    return;
  }
  // Something is due: the network's thread raises it while the frame waits, so
  // the frame sees the same handlers' work whatever the threads' timing.
  const std::uint64_t target = ++handOversAsked_;
  wake_.notify_one();
  // Waiting releases the mutex, which the network's thread needs to raise the events. Comparing
  // with the target makes a spurious wake harmless.
  done_.wait(lock, [&] { return handOversDone_ >= target || stopping_; });
}

std::uint64_t AdNetwork::handOvers() const {
  std::lock_guard lock(mutex_);
  return handOversAsked_;
}

void AdNetwork::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || handOversDone_ < handOversAsked_; });
    if (stopping_) return;
    // Read before the handlers run, so a hand-over requested meanwhile is not marked finished: if
    // 3 grows to 4 during the round, done becomes 3 and the loop goes round again.
    const std::uint64_t asked = handOversAsked_;
    RaiseRounds(lock);
    handOversDone_ = asked;
    done_.notify_all();
  }
}

std::vector<std::string> AdNetwork::Pending() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const Event& e : events_) out.push_back(std::string(FormatName(e.object->format())) + " " + AdEventName(e.kind));
  return out;
}

bool AdNetwork::Raise(size_t index) {
  Event event;
  {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Stepped || index >= events_.size()) return false;
    // Taken out of the queue before it is raised, because the handler may change the queue.
    event = std::move(events_[index]);
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  RaiseEvent(event);
  return true;
}

void AdNetwork::RaiseAll() {
  // Also raises what the handlers queue along the way, without the per-tick cap. Outside stepped
  // mode Raise refuses and the loop ends at once.
  while (RaiseNext()) {
  }
}

}  // namespace brawlnova
