#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace brawlnova {

// An event whose listeners are each added by an owner that removes them again.
template <class... Args>
class OwnedEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void Add(const void* owner, Listener listener) { listeners_.emplace_back(owner, std::move(listener)); }
  void Remove(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
  }
  bool empty() const { return listeners_.empty(); }
  size_t size() const { return listeners_.size(); }
  // Runs a copy of the list, so a listener may add or remove listeners.
  void Run(Args... args) const {
    for (const auto& [owner, listener] : std::vector(listeners_)) {
      if (listener) listener(args...);
    }
  }

 private:
  std::vector<std::pair<const void*, Listener>> listeners_;
};

using OwnedActions = OwnedEvent<>;

}  // namespace brawlnova
