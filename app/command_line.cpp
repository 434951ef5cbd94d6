/*
 * Turns the program's arguments into one CommandLine record and holds the matching help text.
 * Arguments are read left to right; options that carry a value also consume the argument after
 * them, and numbers must pass a strict parse and a range check before they reach the game options.
 * Nothing is printed or thrown here: the first problem is written to the record's error string,
 * which ends the reading. Only when that string is still empty are the options checked against
 * each other.
 */
#include "command_line.h"

#include <charconv>
#include <type_traits>

#include "framework/fight/fight.h"
#include "platform/display.h"
#include "platform/float_chars.h"

namespace brawlnova {

namespace {
// Succeeds only when the whole text is one number that fits T. A false result can still leave
// value changed, so callers parse into a local and copy it on success.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  // The choice is made at compile time, so each T instantiates only the call that suits it.
  if constexpr (std::is_floating_point_v<T>) result = FloatFromChars(text.data(), end, value);
  else result = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not belong, so "60x" yields 60 without reaching
  // the end and is refused.
  return result.ec == std::errc() && result.ptr == end;
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Fetches the current option's value by moving i forward, so the loop does not read that value
    // as an option. The next argument is taken as it is, even if it starts with dashes. At the end
    // of the list it sets the error and returns null, which each caller must test.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        line.error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--status") {
      line.status = true;
    } else if (arg == "--data-dir") {
      if (const std::string* v = value()) line.game.dataFolder = *v;
    } else if (arg == "--config") {
      if (const std::string* v = value()) line.game.configFolder = *v;
    } else if (arg == "--seed") {
      if (const std::string* v = value()) {
        // Any 64-bit integer seeds the game; a negative one stands for its two's-complement bits.
        std::uint64_t seed = 0;
        std::int64_t signedSeed = 0;
        // The unsigned parse accepts no minus sign, so "-1" falls through to the signed one and
        // becomes 18446744073709551615. Values above the signed maximum need the unsigned try.
        if (ParseNumber(*v, seed)) line.game.seed = seed;
        else if (ParseNumber(*v, signedSeed)) line.game.seed = static_cast<std::uint64_t>(signedSeed);
        else line.error = "--seed expects a whole number, not \"" + *v + "\"";
      }
    } else if (arg == "--fps") {
      float fps = 0;
      if (const std::string* v = value()) {
        // A NaN fails both comparisons, so it ends in the error branch too.
        if (ParseNumber(*v, fps) && fps >= Fight::kMinFps && fps <= Fight::kMaxFps) line.game.fps = fps;
        else line.error = "--fps expects a number of steps per second from 1 to 1000, not \"" + *v + "\"";
      }
    } else if (arg == "--window") {
      line.window = true;
    } else if (arg == "--mute") {
      line.mute = true;
    } else if (arg == "--ads-fill") {
      double fill = 0;
      if (const std::string* v = value()) {
        if (ParseNumber(*v, fill) && fill >= 0 && fill <= 1) line.game.adsFill = fill;
        else line.error = "--ads-fill expects a number from 0 to 1, not \"" + *v + "\"";
      }
    } else if (arg == "--display-cutout") {
      int cutout = 0;
      if (const std::string* v = value()) {
        if (ParseNumber(*v, cutout) && cutout >= 0 && cutout <= DisplayFacts::kMaxCutoutPixels) {
          line.game.displayCutout = cutout;
        } else {
          line.error = "--display-cutout expects a whole number of pixels from 0 to " +
                       std::to_string(DisplayFacts::kMaxCutoutPixels) + ", not \"" + *v + "\"";
        }
      }
    } else if (arg == "--autoplay") {
      // The mode is stored unchecked; only "fight" is compared below.
      if (const std::string* v = value()) line.autoplay = *v;
    } else if (arg == "--replay") {
      if (const std::string* v = value()) line.replay = *v;
    } else if (arg == "--verify") {
      line.verify = true;
    } else if (arg == "--sync-test") {
      line.syncTest = true;
    } else if (arg == "--keep-data") {
      line.keepData = true;
    } else {
      line.error = "unknown option \"" + arg + "\"";
    }
    // Stopping here keeps a later argument from overwriting the first message.
    if (!line.error.empty()) break;
  }
  // These checks wait until every argument is read, so "--verify --replay FILE" and the reverse
  // order behave alike.
  if (line.error.empty()) {
    if (line.verify && !line.replay) line.error = "--verify checks a replay: give it with --replay FILE";
    else if (line.syncTest && line.autoplay != "fight" && !line.replay) line.error = "--sync-test goes with --autoplay fight or --replay FILE";
    else if (line.replay && line.autoplay) line.error = "--replay plays a recorded fight; it does not go with --autoplay";
    else if (line.status && (line.autoplay || line.replay)) line.error = "--status prints the stored state; it does not go with --autoplay or --replay";
    else if (line.replay && (line.verify || line.syncTest) && line.window) line.error = "--verify and --sync-test run without a window; drop --window";
  }
  return line;
}

// Returns a string literal, so the caller must not free it. The limits are typed out by hand and
// must be kept in step with the parser's checks.
const char* UsageText() {
  return "Usage: brawlnova [options]\n"
         "Plays Brawlnova in the terminal: arrows move, Enter confirms, Esc goes back,\n"
         "a mouse click taps.\n"
         "  --data-dir DIR   keep the stored state in DIR\n"
         "                   (default $XDG_DATA_HOME/brawlnova,\n"
         "                   else ~/.local/share/brawlnova)\n"
         "  --config DIR     load the configuration asset from DIR instead of the\n"
         "                   built-in one\n"
         "  --seed N         seed the random generator (any 64-bit integer)\n"
         "  --fps N          simulation steps per second, from 1 to 1000\n"
         "  --ads-fill F     share of advert loads the simulated network fills, 0 to 1\n"
         "                   (0: every load fails)\n"
         "  --display-cutout N  simulate a screen N pixels shorter than the display\n"
         "                   (no banner advert then)\n"
         "  --autoplay MODE  play without a terminal and print the progress; MODE is\n"
         "                   fight (one computer-against-computer fight), league (a whole\n"
         "                   season through the screens), championship (the bracket)\n"
         "                   or story (the story to its end); the bot shops after wins\n"
         "  --keep-data      keep the scratch data folder an autoplay without --data-dir\n"
         "                   plays on (it is removed at exit otherwise)\n"
         "  --sync-test      with --autoplay fight or --replay FILE: save the fight at\n"
         "                   every step, roll it back 8 steps and fight them again;\n"
         "                   exit 1 naming the step and the fields that differ\n"
         "  --replay FILE    watch a recorded fight (the data folder's replays/ keeps the\n"
         "                   last 50): Enter pauses, Right steps one frame, Up and Down\n"
         "                   change the speed (0.25x to 4x), Esc leaves\n"
         "  --verify         with --replay: fight it again headless; exit 0 when it goes\n"
         "                   the same, 1 naming the first step that differs\n"
         "  --window         play in a window (mouse, touch, keys, game pads, sound)\n"
         "  --mute           no sound in the window\n"
         "  --status         print the stored state (fighters, experience, coins) and exit\n"
         "  --help           show this text\n";
}

}  // namespace brawlnova
