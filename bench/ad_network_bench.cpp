#include <benchmark/benchmark.h>

#include "platform/ads/ad_network.h"

namespace brawlnova {
namespace {

// One frame's tick of the advert network with every load answered and nothing
// due: the frame never waits on the network's thread, in either mode.
void IdleTick(benchmark::State& state, AdNetwork::Mode mode) {
  AdNetwork network(AdNetworkSettings{}, mode);
  auto interstitial = network.CreateInterstitial("unit-i");
  interstitial->Load();
  network.Rewarded().Load("unit-r");
  for (int i = 0; i < 60; ++i) network.Tick(1.0 / 60);
  if (!interstitial->IsLoaded() || network.handOvers() > 1) {
    state.SkipWithError("the loads did not answer in one hand-over");
    return;
  }
  for (auto _ : state) network.Tick(1.0 / 60);
  if (network.handOvers() > 1) state.SkipWithError("an idle tick handed work to the thread");
}
BENCHMARK_CAPTURE(IdleTick, threaded, AdNetwork::Mode::Threaded)->Name("Adverts/IdleTickThreaded");
BENCHMARK_CAPTURE(IdleTick, inline, AdNetwork::Mode::Inline)->Name("Adverts/IdleTickInline");

}  // namespace
}  // namespace brawlnova
