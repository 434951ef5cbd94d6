/*
 * Records a fight as its setup plus each side's inputs, stores it as a compact byte string with a
 * checksum, and runs it again to see whether it ends the same. ReplayRecorder goes from Begin
 * through Input and AfterStep to Finish; EncodeReplay and DecodeReplay mirror each other field by
 * field. ReplayPlayback::Create matches a replay to the configuration and clones the fighters,
 * ApplyAtGameBegin gives the clones their recorded numbers, and the recorded inputs are then fed
 * in step by step. All of it relies on the same setup, seed and inputs leading to the same state
 * hashes.
 */
#include "framework/fight/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "framework/framework_config.h"
#include "framework/fight/sync_test.h"
#include "platform/log.h"
#include "platform/replay_folder.h"

namespace brawlnova {

namespace {

// A file is these 4 bytes, 2 bytes of version, the body, and 8 bytes of checksum.
constexpr char kMagic[4] = {'B', 'N', 'R', 'P'};
constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a: xor a byte in, then multiply, modulo 2^64. Without the cast to unsigned char, a byte of
// 0x80 or more would be negative where char is signed and would flip the upper bits as well,
// giving another sum on another platform.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash = kFnvBasis) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return hash;
}

// Appends values low byte first by shifting, so the bytes come out the same whatever the byte
// order of the machine.
class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 goes out as
  // 0xAC 0x02. Numbers below 128 take one byte, the largest take ten.
  void Varint(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative
  // numbers stay short. Converted directly, -1 would take ten bytes.
  void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void Fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Fixed32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The bit pattern is stored, so the float comes back exactly; a rounded speed or range could
  // make the replayed fight drift.
  void Float(float f) {
    const auto bits = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  void Text(const std::string& s) {
    Varint(s.size());
    out_ += s;
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads the bytes of a replay; the first failure sticks and names what was being read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The subtraction cannot wrap: Byte checks before it advances, and Text advances by a size that
  // Count has already held against what is left.
  size_t left() const { return in_.size() - at_; }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  // After a failure this returns 0 and does not move, so a caller can read on through many fields
  // and look at ok() once at the end.
  std::uint8_t Byte(const char* what) {
    if (!ok()) return 0;
    if (at_ >= in_.size()) {
      Fail(std::string("truncated (it ends inside the ") + what + ")");
      return 0;
    }
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t Varint(const char* what) {
    std::uint64_t v = 0;
    // Ten rounds cover 64 bits; a tenth byte that still announces another one falls out of the
    // loop as damage. If Byte fails midway, its 0 ends the number at once and the part read so far
    // is returned, so the result counts only while ok() holds.
    for (int shift = 0; shift < 64 && ok(); shift += 7) {
      const std::uint8_t b = Byte(what);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail(std::string("damaged: the ") + what + " is not a number");
    return 0;
  }
  std::int64_t Signed(const char* what) {
    const std::uint64_t v = Varint(what);
    // The second term is 0 for an even v and all ones for an odd one, which undoes Writer::Signed:
    // 3 gives 1 with all bits flipped, that is -2.
    return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
  }
  // A count or size at most `max`, each entry taking at least `minBytes` of what is left.
  size_t Count(const char* what, size_t max, size_t minBytes) {
    const std::uint64_t v = Varint(what);
    if (ok() && v > max) {
      Fail(std::string("damaged: ") + std::to_string(v) + " is too many for the " + what);
      return 0;
    }
    // Callers resize a vector to the result, so a count that the remaining bytes cannot back is
    // refused before memory is asked for: 1000 inputs of 2 bytes do not fit in 50 bytes. With
    // minBytes 0 the value is an index rather than a number of entries, and this test lets it
    // pass.
    if (ok() && v * minBytes > left()) {
      Fail(std::string("truncated (it ends inside the ") + what + ")");
      return 0;
    }
    return ok() ? static_cast<size_t>(v) : 0;
  }
  // The range has to lie within an int, or the cast would cut the value. A failure gives 0 even
  // where min is above 0.
  int Int(const char* what, std::int64_t min, std::int64_t max) {
    const std::int64_t v = Signed(what);
    if (ok() && (v < min || v > max)) Fail(std::string("damaged: the ") + what + " " + std::to_string(v) + " is out of range");
    return ok() ? static_cast<int>(v) : 0;
  }
  std::uint64_t Fixed64(const char* what) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte(what)) << (8 * i);
    return v;
  }
  std::uint32_t Fixed32(const char* what) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte(what)) << (8 * i);
    return v;
  }
  float Float(const char* what) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Byte(what)) << (8 * i);
    const float f = std::bit_cast<float>(bits);
    // Comparisons with a NaN come out false, so a later range check could let it through; it is
    // stopped here together with the infinities.
    if (ok() && !std::isfinite(f)) Fail(std::string("damaged: the ") + what + " is not a finite number");
    return ok() ? f : 0;
  }
  std::string Text(const char* what) {
    const size_t size = Count(what, Replay::kMaxNameBytes, 1);
    if (!ok()) return {};
    std::string s(in_.substr(at_, size));
    at_ += size;
    return s;
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  std::string error_;
};

// There are no field tags: the order is the format, and ReadMove has to read the same fields in
// the same order. A new field belongs in both and in SameMove, and needs another kVersion, since
// files already written do not have it.
void WriteMove(Writer& w, const MoveInfo& m) {
  w.Text(m.moveName);
  w.Text(m.animationClip);
  w.Signed(m.gaugeUsage);
  w.Varint(m.buttonExecution.size());
  for (ButtonPress b : m.buttonExecution) w.Byte(static_cast<std::uint8_t>(b));
  w.Signed(m.damage);
  w.Signed(m.startUpFrames);
  w.Signed(m.activeFrames);
  w.Signed(m.recoveryFrames);
  w.Float(m.range);
  w.Signed(m.hitStunFrames);
  w.Signed(m.blockStunFrames);
  w.Float(m.pushBackOnHit);
  w.Float(m.pushBackOnBlock);
  w.Byte(m.guardable ? 1 : 0);
  w.Signed(m.hitStopFrames);
  w.Float(m.hitHeight);
  w.Float(m.gaugeGain);
  w.Float(m.advance);
}

// Two values at the limit still add up within a 32-bit int: 2,000,000,000 is below 2,147,483,647.
constexpr std::int64_t kIntLimit = 1'000'000'000;

MoveInfo ReadMove(Reader& r) {
  MoveInfo m;
  m.moveName = r.Text("move name");
  m.animationClip = r.Text("move's clip");
  m.gaugeUsage = r.Int("gauge usage", -kIntLimit, kIntLimit);
  m.buttonExecution.resize(r.Count("move's buttons", 8, 1));
  for (ButtonPress& b : m.buttonExecution) {
    const std::uint8_t v = r.Byte("move's buttons");
    if (v > 7) r.Fail("damaged: a move's button " + std::to_string(v) + " does not exist");
    // The mask keeps the cast within the eight buttons even after the failure above; the move
    // itself is then dropped with the whole replay.
    b = static_cast<ButtonPress>(v & 7);
  }
  m.damage = r.Int("damage", -kIntLimit, kIntLimit);
  m.startUpFrames = r.Int("start-up frames", -kIntLimit, kIntLimit);
  m.activeFrames = r.Int("active frames", -kIntLimit, kIntLimit);
  m.recoveryFrames = r.Int("recovery frames", -kIntLimit, kIntLimit);
  m.range = r.Float("range");
  m.hitStunFrames = r.Int("hit stun frames", -kIntLimit, kIntLimit);
  m.blockStunFrames = r.Int("block stun frames", -kIntLimit, kIntLimit);
  m.pushBackOnHit = r.Float("push back on a hit");
  m.pushBackOnBlock = r.Float("push back on a block");
  const std::uint8_t guardable = r.Byte("guardable flag");
  if (guardable > 1) r.Fail("damaged: the guardable flag is " + std::to_string(guardable));
  m.guardable = guardable == 1;
  m.hitStopFrames = r.Int("hit stop frames", -kIntLimit, kIntLimit);
  m.hitHeight = r.Float("hit height");
  m.gaugeGain = r.Float("gauge gain");
  m.advance = r.Float("advance");
  return m;
}

// Floats are compared exactly on purpose. A move that differs in the last bit must count as
// changed, or playback would use the configured one in its place and could end up in another
// state.
bool SameMove(const MoveInfo& a, const MoveInfo& b) {
  return a.moveName == b.moveName && a.animationClip == b.animationClip && a.gaugeUsage == b.gaugeUsage &&
         a.buttonExecution == b.buttonExecution && a.damage == b.damage && a.startUpFrames == b.startUpFrames &&
         a.activeFrames == b.activeFrames && a.recoveryFrames == b.recoveryFrames && a.range == b.range &&
         a.hitStunFrames == b.hitStunFrames && a.blockStunFrames == b.blockStunFrames &&
         a.pushBackOnHit == b.pushBackOnHit && a.pushBackOnBlock == b.pushBackOnBlock && a.guardable == b.guardable &&
         a.hitStopFrames == b.hitStopFrames && a.hitHeight == b.hitHeight && a.gaugeGain == b.gaugeGain &&
         a.advance == b.advance;
}

std::string Hex(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The same object wins over the same name; among records that share a name, the first is taken.
// Gives -1 when neither search finds one.
int FighterIndexOf(const FrameworkConfig& config, const FighterInfo* fighter) {
  for (size_t i = 0; i < config.fighters.size(); ++i) {
    if (config.fighters[i] == fighter) return static_cast<int>(i);
  }
  // A mirror match fights with a copy of the record: found by its name.
  for (size_t i = 0; i < config.fighters.size(); ++i) {
    if (config.fighters[i] && fighter && config.fighters[i]->characterName == fighter->characterName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

// Playback runs this for a kRefill input, so a change here also changes how replays already
// recorded play out. A negative gauge maximum counts as 0.
void FillLifeAndGauge(FighterInfo& fighter) {
  fighter.currentLifePoints = static_cast<float>(fighter.lifePoints);
  fighter.currentGaugePoints = static_cast<float>(std::max(0, fighter.maxGaugePoints));
}

ReplayInput ReplayInput::Of(std::int64_t step, const FightInput& input) {
  ReplayInput r;
  r.step = step;
  // Directions take the codes 0 to 3 and presses start at kPress, so one byte holds either:
  // holding Guard is 3.
  r.code = input.kind == FightInput::Kind::Direction
               ? static_cast<std::uint8_t>(input.direction)
               : static_cast<std::uint8_t>(kPress + static_cast<std::uint8_t>(input.button));
  return r;
}

FightInput ReplayInput::Input() const {
  // Whatever is not one of the eight presses is read as a direction from its two low bits, so
  // Apply has to pick out knock-outs and refills before it asks for the input.
  if (code >= kPress && code < kPress + 8) return FightInput::Press(static_cast<ButtonPress>(code - kPress));
  return FightInput::Hold(static_cast<FightDirection>(code & 3));
}

std::string EncodeReplay(const Replay& replay) {
  Writer w;
  w.bytes().append(kMagic, sizeof kMagic);
  w.Byte(static_cast<std::uint8_t>(Replay::kVersion & 0xff));
  w.Byte(static_cast<std::uint8_t>(Replay::kVersion >> 8));
  w.Fixed64(replay.configHash);
  for (const ReplayFighter& f : replay.fighters) {
    // A negative index cast to unsigned would turn into a huge number that DecodeReplay refuses,
    // hence the floor of 0.
    w.Varint(static_cast<std::uint64_t>(std::max(0, f.fighterIndex)));
    w.Text(f.name);
    w.Byte(f.isCpu ? 1 : 0);
    w.Varint(static_cast<std::uint64_t>(f.difficulty.difficultyLevel));
    w.Float(f.difficulty.reactionSeconds);
    w.Float(f.difficulty.attackChance);
    w.Float(f.difficulty.blockChance);
    w.Float(f.difficulty.specialMoveChance);
    w.Float(f.difficulty.punishChance);
    w.Float(f.difficulty.mixChance);
    w.Signed(f.lifePoints);
    w.Float(f.forwardSpeed);
    w.Float(f.backSpeed);
    w.Signed(f.maxGaugePoints);
    w.Float(f.startGauge);
    w.Varint(static_cast<std::uint64_t>(std::max(0, f.configuredMoves)));
    w.Varint(f.extraMoves.size());
    for (const MoveInfo& m : f.extraMoves) WriteMove(w, m);
  }
  w.Signed(replay.stageIndex);
  w.Float(replay.stageWidth);
  w.Float(replay.fps);
  w.Signed(replay.roundsToWin);
  w.Float(replay.roundTime);
  w.Fixed64(replay.seed);
  w.Varint(static_cast<std::uint64_t>(replay.difficulty));
  w.Signed(replay.gameMode);
  w.Varint(static_cast<std::uint64_t>(std::max<std::int64_t>(0, replay.steps)));
  w.Signed(replay.winner);
  w.Fixed64(replay.finalHash);
  for (const auto& side : replay.inputs) {
    w.Varint(side.size());
    // Each input stores its distance from the one before: steps 100, 103, 103 become 100, 3, 0, a
    // byte each. The list must be in rising step order, since a step backwards would wrap to a
    // huge distance.
    std::int64_t last = 0;
    for (const ReplayInput& input : side) {
      w.Varint(static_cast<std::uint64_t>(input.step - last));
      w.Byte(input.code);
      last = input.step;
    }
  }
  w.Varint(replay.checkpoints.size());
  for (std::uint32_t hash : replay.checkpoints) w.Fixed32(hash);
  // Has to come last: the sum covers everything written so far, the magic and the version
  // included.
  w.Fixed64(Fnv(w.bytes()));
  // bytes() gives a reference, so without the move the whole string would be copied.
  return std::move(w.bytes());
}

// Parses into a local Replay and moves it to out only when everything holds, so a failure leaves
// out as it was and puts the reason in error.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& error) {
  if (bytes.size() > Replay::kMaxFileBytes) {
    error = "too large: " + std::to_string(bytes.size()) + " bytes, a replay holds at most " +
            std::to_string(Replay::kMaxFileBytes);
    return false;
  }
  if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = bytes.size() < sizeof kMagic + 2 && bytes == std::string_view(kMagic, std::min(bytes.size(), sizeof kMagic))
                ? "truncated (it ends inside the header)"
                : "not a replay (the file does not start as one)";
    return false;
  }
  // The version is judged before anything behind it, because another version may lay out the rest
  // differently.
  const int version = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
  if (version != Replay::kVersion) {
    error = "format version " + std::to_string(version) + ", this game reads version " +
            std::to_string(Replay::kVersion);
    return false;
  }
  // Six bytes of header and eight of checksum: with fewer, the size() - 14 below would wrap to a
  // huge length.
  if (bytes.size() < 14) {
    error = "truncated (it ends inside the header)";
    return false;
  }
  std::uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[bytes.size() - 8 + i])) << (8 * i);
  // The reader gets the body alone, so a field that runs on into the checksum is reported as
  // truncated.
  Reader r(bytes.substr(6, bytes.size() - 14));
  Replay replay;
  replay.configHash = r.Fixed64("configuration hash");
  for (ReplayFighter& f : replay.fighters) {
    f.fighterIndex = static_cast<int>(r.Count("fighter index", 100'000, 0));
    f.name = r.Text("fighter name");
    const std::uint8_t cpu = r.Byte("computer flag");
    if (cpu > 1) r.Fail("damaged: the computer flag is " + std::to_string(cpu));
    f.isCpu = cpu == 1;
    const std::uint64_t level = r.Varint("difficulty level");
    if (level > static_cast<std::uint64_t>(AIDifficultyLevel::Impossible)) r.Fail("damaged: no difficulty level " + std::to_string(level));
    f.difficulty.difficultyLevel = static_cast<AIDifficultyLevel>(level);
    f.difficulty.reactionSeconds = r.Float("reaction time");
    f.difficulty.attackChance = r.Float("attack chance");
    f.difficulty.blockChance = r.Float("block chance");
    f.difficulty.specialMoveChance = r.Float("special move chance");
    f.difficulty.punishChance = r.Float("punish chance");
    f.difficulty.mixChance = r.Float("mix chance");
    f.lifePoints = r.Int("life points", 0, kIntLimit);
    f.forwardSpeed = r.Float("forward speed");
    f.backSpeed = r.Float("back speed");
    f.maxGaugePoints = r.Int("gauge points", 0, kIntLimit);
    f.startGauge = r.Float("starting gauge");
    f.configuredMoves = static_cast<int>(r.Count("configured moves", Replay::kMaxMoves, 0));
    // configuredMoves is at most kMaxMoves by now, so the difference cannot wrap, and both kinds
    // together stay within kMaxMoves. A move takes at least 36 bytes (12 one-byte fields and 6
    // floats), so a bound of 32 turns away no real list.
    f.extraMoves.resize(r.Count("extra moves", Replay::kMaxMoves - static_cast<size_t>(f.configuredMoves), 32));
    for (MoveInfo& m : f.extraMoves) m = ReadMove(r);
  }
  replay.stageIndex = r.Int("stage", -1, 100'000);
  replay.stageWidth = r.Float("stage width");
  replay.fps = r.Float("rate");
  replay.roundsToWin = r.Int("rounds to win", 1, Fight::kMaxRoundsToWin);
  replay.roundTime = r.Float("round time");
  replay.seed = r.Fixed64("seed");
  const std::uint64_t level = r.Varint("difficulty");
  if (level > static_cast<std::uint64_t>(AIDifficultyLevel::Impossible)) r.Fail("damaged: no difficulty level " + std::to_string(level));
  replay.difficulty = static_cast<AIDifficultyLevel>(level);
  replay.gameMode = r.Int("game mode", 0, 1000);
  const std::uint64_t steps = r.Varint("step count");
  if (r.ok() && steps > static_cast<std::uint64_t>(Replay::kMaxSteps)) {
    r.Fail("damaged: " + std::to_string(steps) + " steps is more than a fight lasts");
  }
  replay.steps = static_cast<std::int64_t>(steps);
  replay.winner = r.Int("winner", 0, 2);
  replay.finalHash = r.Fixed64("final hash");
  for (auto& side : replay.inputs) {
    // An input takes at least two bytes, one for its distance and one for its code.
    side.resize(r.Count("inputs", Replay::kMaxInputs, 2));
    std::int64_t at = 0;
    for (ReplayInput& input : side) {
      const std::uint64_t delta = r.Varint("input's step");
      // The distance is held against what is left of the fight. With 600 steps and the last input
      // at 590, a distance of 10 is the largest accepted.
      if (r.ok() && delta > static_cast<std::uint64_t>(replay.steps - at)) r.Fail("damaged: an input comes after the fight's end");
      at += static_cast<std::int64_t>(delta);
      input.step = at;
      input.code = r.Byte("input");
      if (r.ok() && input.code > 3 && (input.code < ReplayInput::kPress || input.code > ReplayInput::kRefill)) {
        r.Fail("damaged: no input " + std::to_string(input.code));
      }
      if (!r.ok()) break;
    }
  }
  const size_t checkpoints = r.Count("checkpoints", static_cast<size_t>(replay.steps / Replay::kCheckpointSteps), 4);
  // There is one checkpoint for each full interval. Count has already refused too many, so this
  // catches too few.
  if (r.ok() && checkpoints != static_cast<size_t>(replay.steps / Replay::kCheckpointSteps)) {
    r.Fail("damaged: " + std::to_string(checkpoints) + " checkpoints for " + std::to_string(replay.steps) + " steps");
  }
  replay.checkpoints.resize(checkpoints);
  for (std::uint32_t& hash : replay.checkpoints) hash = r.Fixed32("checkpoints");
  if (r.ok() && r.left() != 0) r.Fail("damaged: " + std::to_string(r.left()) + " bytes after the end");
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  // Checked after the parse, so that a file cut short is reported as truncated, with the place,
  // and not just as a wrong sum.
  if (Fnv(bytes.substr(0, bytes.size() - 8)) != sum) {
    error = "damaged: the checksum does not match the contents";
    return false;
  }
  out = std::move(replay);
  return true;
}

bool LoadReplayFile(const std::string& file, Replay& replay, std::string& error) {
  std::string bytes;
  if (!ReplayFolder::Read(file, Replay::kMaxFileBytes, bytes, error) || !DecodeReplay(bytes, replay, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

// n starts at 1 and counts only the files that load: if the first is damaged, n = 1 gives the
// second. When the result is false, replay may still hold the last file that loaded.
bool FindSavedReplay(const std::filesystem::path& dataFolder, int n, Log& log, std::string& file, Replay& replay) {
  int found = 0;
  for (const std::filesystem::path& path : ReplayFolder(dataFolder).Files()) {
    std::string error;
    if (!LoadReplayFile(path.string(), replay, error)) {
      log.Write("replay skipped: " + error);
      continue;
    }
    if (++found == n) {
      file = path.string();
      return true;
    }
  }
  return false;
}

// Recorder and playback both take their hash from here, so the two sides cannot come to use
// different ones.
std::uint64_t ReplayStateHash(const Fight& fight) { return fight.Hash(); }

// ---- recording ----

void ReplayRecorder::Begin(const Fight& fight, const FrameworkConfig& config, int gameMode) {
  const FightSetup& setup = fight.Setup();
  replay_ = Replay{};
  replay_.configHash = config.assetHash;
  for (size_t i = 0; i < 2; ++i) {
    const FighterSetup& side = setup.players[i];
    const FighterInfo& c = *side.character;
    ReplayFighter& f = replay_.fighters[i];
    // A fighter that was not found gets index 0. The name stored next to it still decides: Create
    // compares it with the record at that index and refuses the replay if they differ.
    f.fighterIndex = std::max(0, FighterIndexOf(config, side.character));
    f.name = c.characterName.substr(0, Replay::kMaxNameBytes);
    f.isCpu = side.isCpu;
    f.difficulty = side.difficulty;
    f.lifePoints = c.lifePoints;
    f.forwardSpeed = c.physics.moveForwardSpeed;
    f.backSpeed = c.physics.moveBackSpeed;
    f.maxGaugePoints = c.maxGaugePoints;
    // Playback starts with the gauge as it stands at this call, so Begin belongs before the first
    // step.
    f.startGauge = c.currentGaugePoints;
    const std::vector<MoveInfo> none;
    const std::vector<MoveInfo>& moves = c.moves.empty() ? none : c.moves[0].attackMoves;
    const std::vector<MoveInfo>& configured = c.moves.empty() ? none : c.moves[0].configuredAttackMoves;
    // Only the leading run of unchanged moves is kept as a count. With A, B, C configured and A,
    // B2, C in the fight, same is 1 and both B2 and C are stored in full, because playback puts
    // the extras behind that run and the moves have to keep their positions.
    size_t same = 0;
    while (same < moves.size() && same < configured.size() && SameMove(moves[same], configured[same])) ++same;
    f.configuredMoves = static_cast<int>(same);
    f.extraMoves.assign(moves.begin() + static_cast<std::ptrdiff_t>(same), moves.end());
  }
  // Stays -1 when the stage is not one of the configuration's own objects; playback then passes no
  // stage and relies on the width alone.
  replay_.stageIndex = -1;
  for (size_t i = 0; i < config.stages.size(); ++i) {
    if (&config.stages[i] == setup.stage) replay_.stageIndex = static_cast<int>(i);
  }
  replay_.stageWidth = setup.stageWidth;
  replay_.fps = setup.fps;
  replay_.roundsToWin = setup.roundsToWin;
  replay_.roundTime = setup.roundTime;
  replay_.seed = setup.seed;
  replay_.difficulty = config.aiOptions.selectedDifficultyLevel;
  replay_.gameMode = gameMode;
  lastDirection_.fill(static_cast<int>(FightDirection::Neutral));
  // Must be set before the loop below, or Input would put the waiting inputs straight back into
  // early_.
  begun_ = true;
  for (int player = 1; player <= 2; ++player) {
    std::vector<FightInput> early;
    early.swap(early_[static_cast<size_t>(player - 1)]);
    for (const FightInput& input : early) Input(fight, player, input);
  }
}

void ReplayRecorder::Input(const Fight& fight, int player, const FightInput& input) {
  // The computer's inputs are not recorded: playback hands the fight the same difficulty and seed,
  // and the computer decides again for itself.
  if ((player != 1 && player != 2) || fight.Setup().players[player - 1].isCpu) return;
  const size_t side = static_cast<size_t>(player - 1);
  // What is pushed before the fight begins waits in its queue for the first step: it is recorded at step 0.
  if (!begun_) {
    if (early_[side].size() < Replay::kMaxInputs) early_[side].push_back(input);
    return;
  }
  const FightState state = fight.State();
  // DecodeReplay refuses a side with more inputs than this, so further ones are dropped.
  if (replay_.inputs[side].size() >= Replay::kMaxInputs) return;
  // Holding what is already held changes nothing (a held direction lasts from
  // one round into the next): the terminal's key repeat would otherwise fill the replay.
  if (input.kind == FightInput::Kind::Direction) {
    if (static_cast<int>(input.direction) == lastDirection_[side]) return;
    lastDirection_[side] = static_cast<int>(input.direction);
  }
  // The stamp is the step count before the next Step runs, the same count that BeforeStep compares
  // with.
  replay_.inputs[side].push_back(ReplayInput::Of(state.step, input));
}

// A knock-out is kept among the inputs as a code of its own, which holds its place in the order of
// that step. Unlike Input, this also records for a side the computer plays.
void ReplayRecorder::KnockOut(const Fight& fight, int player) {
  if (!begun_ || (player != 1 && player != 2)) return;
  ReplayInput r;
  r.step = fight.State().step;
  r.code = ReplayInput::kKnockOut;
  replay_.inputs[static_cast<size_t>(player - 1)].push_back(r);
}

void ReplayRecorder::Refill(const Fight& fight, int player) {
  if (!begun_ || (player != 1 && player != 2)) return;
  ReplayInput r;
  r.step = fight.State().step;
  r.code = ReplayInput::kRefill;
  replay_.inputs[static_cast<size_t>(player - 1)].push_back(r);
}

void ReplayRecorder::AfterStep(const Fight& fight) {
  if (!begun_) return;
  const std::int64_t step = fight.State().step;
  // The size test keeps a step that is reported twice from adding a second entry: at two
  // intervals, a hash is added only while fewer than two are held. The low 32 bits are kept, which
  // halves the space.
  if (step > 0 && step % Replay::kCheckpointSteps == 0 &&
      replay_.checkpoints.size() < static_cast<size_t>(step / Replay::kCheckpointSteps)) {
    replay_.checkpoints.push_back(static_cast<std::uint32_t>(ReplayStateHash(fight)));
  }
}

// Works on a copy, so the recorder can go on after it.
Replay ReplayRecorder::Finish(const Fight& fight) const {
  Replay replay = replay_;
  replay.steps = fight.State().step;
  replay.winner = fight.Winner();
  replay.finalHash = ReplayStateHash(fight);
  // DecodeReplay demands exactly this many checkpoints.
  replay.checkpoints.resize(static_cast<size_t>(replay.steps / Replay::kCheckpointSteps));
  return replay;
}

// ---- playback ----

ReplayPlayback::~ReplayPlayback() = default;

// Returns null with the reason in error when the replay does not fit. The playback keeps a pointer
// to config, which therefore has to outlive it.
std::unique_ptr<ReplayPlayback> ReplayPlayback::Create(Replay replay, const FrameworkConfig& config,
                                                       std::string& error) {
  // Fighters and stages are stored as indices and unchanged moves as a mere count, so they mean
  // the same only under the configuration they were recorded with.
  if (replay.configHash != config.assetHash) {
    error = "this replay was recorded with another configuration (asset " + Hex(replay.configHash) +
            ", this game's " + Hex(config.assetHash) + "); it cannot be played";
    return nullptr;
  }
  std::unique_ptr<ReplayPlayback> playback(new ReplayPlayback());
  for (size_t i = 0; i < 2; ++i) {
    const ReplayFighter& f = replay.fighters[i];
    const FighterInfo* source = f.fighterIndex < static_cast<int>(config.fighters.size())
                                    ? config.fighters[static_cast<size_t>(f.fighterIndex)]
                                    : nullptr;
    if (!source || source->characterName != f.name) {
      error = "the replay's fighter \"" + f.name + "\" is not in this configuration";
      return nullptr;
    }
    const size_t configured = source->moves.empty() ? 0 : source->moves[0].configuredAttackMoves.size();
    if (static_cast<size_t>(f.configuredMoves) > configured) {
      error = "the replay gives " + f.name + " more configured moves than it has";
      return nullptr;
    }
    // A clone, because playback overwrites life, speeds, gauge and moves, and the configuration's
    // own record should keep its values.
    playback->fighters_[i] = source->Clone();
  }
  if (replay.stageIndex >= static_cast<int>(config.stages.size())) {
    error = "the replay's stage is not in this configuration";
    return nullptr;
  }
  playback->replay_ = std::move(replay);
  playback->config_ = &config;
  // The fight itself refuses a setup it cannot run.
  std::string why;
  // A trial fight, dropped at once. It comes after replay_ and config_ are set, since Setup reads
  // both.
  if (!Fight::Create(playback->Setup(), {}, why)) {
    error = "the replay's fight cannot run: " + why;
    return nullptr;
  }
  return playback;
}

// The setup points to this playback's fighters and the configuration's stage, so both have to
// outlive a fight made from it.
FightSetup ReplayPlayback::Setup() const {
  FightSetup setup;
  for (size_t i = 0; i < 2; ++i) {
    setup.players[i].character = fighters_[i].get();
    setup.players[i].isCpu = replay_.fighters[i].isCpu;
    setup.players[i].difficulty = replay_.fighters[i].difficulty;
  }
  setup.stage = replay_.stageIndex >= 0 ? &config_->stages[static_cast<size_t>(replay_.stageIndex)] : nullptr;
  setup.stageWidth = replay_.stageWidth;
  setup.fps = replay_.fps;
  setup.roundsToWin = replay_.roundsToWin;
  setup.roundTime = replay_.roundTime;
  setup.seed = replay_.seed;
  return setup;
}

void ReplayPlayback::ApplyAtGameBegin() {
  for (size_t i = 0; i < 2; ++i) {
    const ReplayFighter& f = replay_.fighters[i];
    FighterInfo& c = *fighters_[i];
    c.lifePoints = f.lifePoints;
    c.currentLifePoints = static_cast<float>(f.lifePoints);
    c.physics.moveForwardSpeed = f.forwardSpeed;
    c.physics.moveBackSpeed = f.backSpeed;
    c.maxGaugePoints = f.maxGaugePoints;
    c.currentGaugePoints = f.startGauge;
    // A fighter without a move set gets an empty one, so that the extra moves have a place to go.
    if (c.moves.empty()) c.moves.emplace_back();
    MoveSetData& set = c.moves[0];
    set.attackMoves.assign(set.configuredAttackMoves.begin(),
                           set.configuredAttackMoves.begin() + std::min<std::ptrdiff_t>(
                                                                   f.configuredMoves,
                                                                   static_cast<std::ptrdiff_t>(set.configuredAttackMoves.size())));
    set.attackMoves.insert(set.attackMoves.end(), f.extraMoves.begin(), f.extraMoves.end());
  }
}

void ReplayPlayback::BeforeStep(Fight& fight) {
  const std::int64_t step = fight.State().step;
  for (size_t side = 0; side < 2; ++side) {
    const auto& inputs = replay_.inputs[side];
    // next_ only moves forward, which suits a fight played straight through. The <= lets it pass
    // entries of earlier steps; with ==, one such entry would block all that follow.
    while (next_[side] < inputs.size() && inputs[next_[side]].step <= step) {
      const ReplayInput& input = inputs[next_[side]++];
      if (input.step == step) Apply(fight, side, input);  // an earlier one belongs to a step already run
    }
  }
}

// Keeps no position between calls, so unlike BeforeStep it can be asked for the same step again
// after a rollback. The binary search needs the inputs sorted by step, as the recorder appends
// them and the decoder rebuilds them.
void ReplayPlayback::FeedStep(Fight& fight, std::int64_t step) {
  for (size_t side = 0; side < 2; ++side) {
    const auto& inputs = replay_.inputs[side];
    auto it = std::lower_bound(inputs.begin(), inputs.end(), step,
                               [](const ReplayInput& input, std::int64_t at) { return input.step < at; });
    for (; it != inputs.end() && it->step == step; ++it) Apply(fight, side, *it);
  }
}

void ReplayPlayback::Apply(Fight& fight, size_t side, const ReplayInput& input) {
  if (input.IsKnockOut()) {
    // Life is set on the clone itself, which the fight was given as its character, and does not
    // pass through the input queue.
    fighters_[side]->currentLifePoints = 0;
  } else if (input.IsRefill()) {
    FillLifeAndGauge(*fighters_[side]);
  } else {
    fight.PushInput(static_cast<int>(side) + 1, input.Input());
  }
}

void ReplayPlayback::AfterStep(const Fight& fight) {
  // The first mismatch is kept, because once the states have parted the later steps say nothing
  // about where it began.
  if (firstMismatch_ >= 0) return;
  const std::int64_t step = fight.State().step;
  if (step > 0 && step % Replay::kCheckpointSteps == 0) {
    // The first checkpoint is taken after one full interval, not at step 0, hence the - 1.
    const size_t index = static_cast<size_t>(step / Replay::kCheckpointSteps) - 1;
    if (index < replay_.checkpoints.size() &&
        replay_.checkpoints[index] != static_cast<std::uint32_t>(ReplayStateHash(fight))) {
      firstMismatch_ = step;
    }
  }
  // The end is checked against the full 64-bit hash, and also catches a difference that arises
  // after the last checkpoint or a fight that ends too early.
  if (fight.IsOver() && (step != replay_.steps || fight.Winner() != replay_.winner ||
                         ReplayStateHash(fight) != replay_.finalHash)) {
    firstMismatch_ = step;
  }
}

SyncReport SyncTestReplay(const Replay& replay, const FrameworkConfig& config) {
  SyncReport report;
  std::string error;
  std::unique_ptr<ReplayPlayback> playback = ReplayPlayback::Create(replay, config, error);
  if (!playback) {
    report.ok = false;
    report.message = error;
    return report;
  }
  // The callback below holds this bare pointer. The playback is declared before the fight and so
  // destroyed after it.
  ReplayPlayback* p = playback.get();
  FightEvents events;
  events.onGameBegin = [p](FighterInfo&, FighterInfo&, const StageOptions*) { p->ApplyAtGameBegin(); };
  std::unique_ptr<Fight> fight = Fight::Create(playback->Setup(), std::move(events), error);
  if (!fight) {
    report.ok = false;
    report.message = "the replay's fight cannot run: " + error;
    return report;
  }
  bool resimulating = false;
  report = RunRollbackSyncTest(
      *fight, [p](Fight& f, std::int64_t step) { p->FeedStep(f, step); }, resimulating, replay.steps);
  // A fight that passes the rollback test must also be over and carry the recorded final hash.
  if (report.ok && (!fight->IsOver() || ReplayStateHash(*fight) != replay.finalHash)) {
    report.ok = false;
    report.badStep = fight->State().step;
    report.message = "the fight does not end as the replay does (step " + std::to_string(report.badStep) + ")";
  }
  return report;
}

// Plays the replay once from start to end and stops at the first mismatch.
ReplayVerdict VerifyReplay(const Replay& replay, const FrameworkConfig& config) {
  ReplayVerdict verdict;
  std::unique_ptr<ReplayPlayback> playback = ReplayPlayback::Create(replay, config, verdict.message);
  if (!playback) return verdict;
  FightEvents events;
  ReplayPlayback* p = playback.get();
  events.onGameBegin = [p](FighterInfo&, FighterInfo&, const StageOptions*) { p->ApplyAtGameBegin(); };
  std::string error;
  std::unique_ptr<Fight> fight = Fight::Create(playback->Setup(), std::move(events), error);
  if (!fight) {
    verdict.message = "the replay's fight cannot run: " + error;
    return verdict;
  }
  while (!fight->IsOver() && fight->State().step < replay.steps && playback->firstMismatch() < 0) {
    // BeforeStep reads the step count before it advances and AfterStep reads it afterwards: inputs
    // of step 0 go in ahead of the first Step, and a checkpoint is compared once its interval has
    // been played.
    playback->BeforeStep(*fight);
    fight->Step();
    playback->AfterStep(*fight);
  }
  // AfterStep compares the ending only once the fight is over, so a fight still running at the
  // recorded last step has to be caught here.
  if (playback->firstMismatch() < 0 && !fight->IsOver()) {
    verdict.mismatchStep = fight->State().step;
    verdict.message = "the fight goes on after step " + std::to_string(replay.steps) + ", where the replay ends";
    return verdict;
  }
  if (playback->firstMismatch() >= 0) {
    verdict.mismatchStep = playback->firstMismatch();
    verdict.message = "the fight differs from the replay at step " + std::to_string(verdict.mismatchStep);
    return verdict;
  }
  verdict.ok = true;
  verdict.message = "the replay fights the same: " + std::to_string(replay.steps) + " steps, " +
                    std::to_string(replay.checkpoints.size()) + " checkpoints agree";
  return verdict;
}

}  // namespace brawlnova
