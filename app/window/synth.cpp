/*
 * Mixes short effect tones and a looping two-part tune into float samples, computing both as they
 * play. Load fills the effect table from JSON, Play copies an effect's tones into the active
 * voices, and SetMusic derives a tune from a name. Render then advances and sums them, writing one
 * value per frame. It changes the same voices, notes and phases as the other calls and nothing
 * here takes a lock, so a caller that renders on an audio thread must serialise them.
 */
#include "window/synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <cmath>

namespace brawlnova {

namespace {
constexpr double kTau = 6.283185307179586;

Tone::Wave WaveNamed(const std::string& name) {
  if (name == "sine") return Tone::Wave::Sine;
  if (name == "triangle") return Tone::Wave::Triangle;
  if (name == "saw") return Tone::Wave::Saw;
  if (name == "noise") return Tone::Wave::Noise;
  // Unknown names fall back to square rather than being refused.
  return Tone::Wave::Square;
}

// The tune's seed: the same music name always plays the same tune.
std::uint32_t Hash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  // FNV-1a with unsigned wraparound. Reading bytes as unsigned char gives names outside ASCII the
  // same hash whether or not char is signed.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}
}  // namespace

Synth::Synth(int sampleRate) : rate_(sampleRate) {}

bool Synth::Load(const std::string& text, std::string& error) {
  using nlohmann::json;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("effects") || !root["effects"].is_object()) {
    error = "sounds.json: an object with \"effects\"";
    return false;
  }
  for (const auto& [name, tones] : root["effects"].items()) {
    if (!tones.is_array()) {
      error = "sounds.json: effects." + name + " is a list of tones";
      return false;
    }
    std::vector<Tone> list;
    for (size_t i = 0; i < tones.size(); ++i) {
      const json& t = tones[i];
      const std::string at = "sounds.json: effects." + name + "[" + std::to_string(i) + "]";
      if (!t.is_object()) {
        error = at + ": a tone is an object";
        return false;
      }
      // An optional number of the tone; a value of another type is refused with its path.
      const auto number = [&](const char* key, float fallback, float& out) {
        auto it = t.find(key);
        if (it == t.end()) return out = fallback, true;
        // The negated comparison refuses NaN as well as numbers too large for a float, such as
        // 1e39.
        if (!it->is_number() || !(std::abs(it->get<double>()) <= std::numeric_limits<float>::max())) {
          return error = at + "." + key + ": expected a number", false;
        }
        out = it->get<float>();
        return true;
      };
      Tone tone;
      // Checked first because value() below throws when the key holds another type.
      if (t.contains("wave") && !t["wave"].is_string()) return error = at + ".wave: expected a wave name", false;
      tone.wave = WaveNamed(t.value("wave", "square"));
      float start = 0, seconds = 0, volume = 0;
      // "from" must be read before "to", which defaults to it; a tone without "to" therefore holds
      // a steady pitch.
      if (!number("from", 440.0f, tone.from) || !number("to", tone.from, tone.to) || !number("start", 0.0f, start) ||
          !number("seconds", 0.1f, seconds) || !number("volume", 0.5f, volume)) {
        return false;
      }
      tone.start = std::max(0.0f, start);
      // The lower bound also keeps Render from dividing by a zero length.
      tone.seconds = std::clamp(seconds, 0.005f, 5.0f);
      tone.volume = std::clamp(volume, 0.0f, 1.0f);
      list.push_back(tone);
    }
    // Stored one effect at a time, so after a later error the effects already read remain loaded.
    effects_[name] = std::move(list);
  }
  return true;
}

void Synth::Play(const std::string& effect) {
  auto it = effects_.find(effect);
  if (it == effects_.end()) it = effects_.find("default");
  if (it == effects_.end()) return;
  // Trims the oldest voices before adding: 30 become 24, and then the new tones come on top, so
  // the total may pass 24 for a while.
  if (voices_.size() > 24) voices_.erase(voices_.begin(), voices_.begin() + static_cast<long>(voices_.size() - 24));
  for (const Tone& tone : it->second) voices_.push_back(Voice{tone, 0, 0});
}

void Synth::SetMusic(const std::string& name) {
  // Asking again for the current tune does not restart it. An empty name leaves both note lists
  // empty, which silences the music.
  if (name == musicName_) return;
  musicName_ = name;
  musicAt_ = 0;
  melodyPhase_ = bassPhase_ = 0;
  melody_.clear();
  bass_.clear();
  if (!name.empty()) BuildTune(name);
}

void Synth::SetVolumes(float music, float effects) {
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  effectVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

void Synth::BuildTune(const std::string& name) {
  // Four bars of a pentatonic melody over a root-fifth bass, keyed and paced by the name.
  std::uint32_t seed = Hash(name);
  // A xorshift generator. The tune depends on the order of these draws, so adding or moving one
  // changes every tune after that point.
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  const float root = 196.0f * std::pow(2.0f, static_cast<float>(next() % 7) / 12.0f);
  beatSeconds_ = 0.18f + static_cast<float>(next() % 5) * 0.02f;
  const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16};
  int at = static_cast<int>(next() % 5);
  for (int i = 0; i < 32; ++i) {
    // About one slot in six is a rest, stored as pitch 0, which Render treats as silence.
    if (next() % 6 == 0) {
      melody_.push_back({0, 1});
      continue;
    }
    // Moves at most two scale steps up or down and stops at the ends: +2 from step 7 stays at 7.
    at = std::clamp(at + static_cast<int>(next() % 5) - 2, 0, 7);
    const float beats = next() % 4 == 0 ? 2.0f : 1.0f;
    melody_.push_back({root * 2 * std::pow(2.0f, static_cast<float>(steps[at]) / 12.0f), beats});
    // A note of two beats takes two slots.
    if (beats > 1) ++i;
  }
  const float progression[] = {0, 5, 7, 3};
  for (float shift : progression) {
    const float base = root / 2 * std::pow(2.0f, shift / 12.0f);
    // Four roots with four notes of two beats make 32 beats, alternating each root with the fifth
    // above it at 1.5 times its pitch.
    for (int b = 0; b < 4; ++b) bass_.push_back({b % 2 == 0 ? base : base * 1.5f, 2});
  }
}

float Synth::Sample(Tone::Wave wave, double phase) {
  // Phase counts in cycles, so only its fraction matters; a triangle passes 0 at 0.25 and peaks at
  // 0.5.
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Tone::Wave::Sine: return static_cast<float>(std::sin(p * kTau));
    case Tone::Wave::Square: return p < 0.5 ? 0.6f : -0.6f;
    case Tone::Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Tone::Wave::Saw: return static_cast<float>(2 * p - 1) * 0.7f;
    case Tone::Wave::Noise:
      // Noise ignores the phase and steps its own state, which must not be zero, since xorshift
      // would stay there.
      noise_ ^= noise_ << 13;
      noise_ ^= noise_ >> 17;
      noise_ ^= noise_ << 5;
      return static_cast<float>(noise_ & 0xffff) / 32768.0f - 1.0f;
  }
  return 0;
}

void Synth::Render(float* out, int frames) {
  const double dt = 1.0 / rate_;
  // Finds the note at a beat, looping over the list: for lengths 1, 2, 1, beat 6.5 wraps to 2.5,
  // which is 1.5 into the second note. Rests and empty lists return false.
  const auto notePlaying = [](const std::vector<Note>& notes, double beat, float& pitch, double& into, double& length) {
    double total = 0;
    for (const Note& n : notes) total += n.beats;
    if (total <= 0) return false;
    beat = std::fmod(beat, total);
    for (const Note& n : notes) {
      if (beat < n.beats) {
        pitch = n.pitch;
        into = beat;
        length = n.beats;
        return n.pitch > 0;
      }
      beat -= n.beats;
    }
    return false;
  };
  for (int i = 0; i < frames; ++i) {
    float mix = 0;
    for (Voice& v : voices_) {
      const double t = static_cast<double>(v.at) * dt - v.tone.start;
      // Counts before the skip below, so a tone's start delay runs down while it is silent.
      ++v.at;
      if (t < 0 || t >= v.tone.seconds) continue;
      const double k = t / v.tone.seconds;
      const double pitch = v.tone.from + (v.tone.to - v.tone.from) * k;
      // Summed step by step instead of taken as pitch times t, so the wave stays continuous while
      // the pitch slides.
      v.phase += pitch * dt;
      // A quick attack and a linear fall keep effects free of clicks.
      const double envelope = std::min(1.0, t / 0.004) * (1.0 - k);
      mix += Sample(v.tone.wave, v.phase) * static_cast<float>(envelope) * v.tone.volume * effectVolume_;
    }
    // At zero volume the position stands still, and the tune resumes where it stopped.
    if (!melody_.empty() && musicVolume_ > 0) {
      const double beat = static_cast<double>(musicAt_) * dt / beatSeconds_;
      float pitch = 0;
      double into = 0, length = 1;
      if (notePlaying(melody_, beat, pitch, into, length)) {
        melodyPhase_ += pitch * dt;
        // Rises over a twentieth of a beat, then falls to a fifth of full level by the note's end.
        const double env = std::min(1.0, into * 20) * std::max(0.0, 1.0 - into / length * 0.8);
        mix += Sample(Tone::Wave::Triangle, melodyPhase_) * static_cast<float>(env) * 0.16f * musicVolume_;
      }
      if (notePlaying(bass_, beat, pitch, into, length)) {
        bassPhase_ += pitch * dt;
        const double env = std::min(1.0, into * 30) * std::max(0.0, 1.0 - into / length);
        mix += Sample(Tone::Wave::Square, bassPhase_) * static_cast<float>(env) * 0.07f * musicVolume_;
      }
      ++musicAt_;
    }
    out[i] = std::clamp(mix, -1.0f, 1.0f);
  }
  // Finished voices are removed after the block, as erasing inside the loop above would disturb
  // its iteration; until then they add nothing.
  std::erase_if(voices_, [dt](const Voice& v) { return static_cast<double>(v.at) * dt > v.tone.start + v.tone.seconds; });
}

}  // namespace brawlnova
