#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brawlnova {

// One tone of a sound effect: a wave sliding from one pitch to another.
struct Tone {
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  Wave wave = Wave::Square;
  float from = 440, to = 440;  // Hz
  float start = 0, seconds = 0.1f;
  float volume = 0.5f;
};

// Sounds made by our code: effects from short tone lists ("sounds.json" of the
// configuration asset) and a looping tune for each music name, mixed to mono
// float samples. Holds no device; the window feeds its samples to SDL's audio.
class Synth {
 public:
  explicit Synth(int sampleRate = 44100);
  // False with the reason when the description cannot be read.
  bool Load(const std::string& json, std::string& error);

  // Starts an effect; unknown names play the default blip.
  void Play(const std::string& effect);
  // Changes the looping tune; empty stops the music.
  void SetMusic(const std::string& name);
  const std::string& music() const { return musicName_; }
  void SetVolumes(float music, float effects);
  void StopEffects() { voices_.clear(); }

  // Mixes the next samples into `out` (overwriting it).
  void Render(float* out, int frames);
  bool HasEffect(const std::string& name) const { return effects_.count(name) > 0; }
  size_t playing() const { return voices_.size(); }

 private:
  struct Voice {
    Tone tone;
    double phase = 0;
    long long at = 0;  // samples since the voice began
  };
  struct Note {
    float pitch;   // Hz, 0 a rest
    float beats;
  };
  void BuildTune(const std::string& name);
  float Sample(Tone::Wave wave, double phase);

  int rate_;
  std::map<std::string, std::vector<Tone>> effects_;
  std::vector<Voice> voices_;
  std::string musicName_;
  std::vector<Note> melody_, bass_;
  float beatSeconds_ = 0.25f;
  long long musicAt_ = 0;
  double melodyPhase_ = 0, bassPhase_ = 0;
  float musicVolume_ = 1, effectVolume_ = 1;
  std::uint32_t noise_ = 0x12345678;
};

}  // namespace brawlnova
