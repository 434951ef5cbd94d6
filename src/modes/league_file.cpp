/*
 * Converts a league progress record to and from the binary object stream that .NET's
 * BinaryFormatter uses, loads such a file's bytes, and prints a record as text. Encoding walks a
 * work queue in GraphWriter, handing out an id at each first reference and emitting the object
 * later. Decoding parses the bytes into a document, then GraphReader rebuilds the record, checking
 * class names, member sets and the links between objects. Identity matters on both sides: a player
 * is one object shared by the standings and the matches, so the reader must load the standings
 * before the schedule. Decoded data reaches the caller only after the checks have passed.
 */
#include "modes/league_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/nrbf/nrbf_reader.h"
#include "platform/nrbf/nrbf_writer.h"

namespace brawlnova::league_file {

using league::LeagueModePlayer;
using league::LeagueModeProgress;
using league::MatchHistory;
using league::MatchPtr;
using league::PlayerPtr;
using nrbf::BinaryType;
using nrbf::MemberInfo;
using nrbf::PrimitiveType;

namespace {

// The plus sign is .NET's separator between an outer class and a nested one. The writer emits
// these names and the reader compares against them, so changing one makes files already saved
// under it unreadable.
constexpr std::string_view kProgressClass = "LeagueMode+LeagueModeProgress";
constexpr std::string_view kPlayerClass = "LeagueMode+LeagueModePlayer";
constexpr std::string_view kMatchClass = "LeagueMode+MatchHistory";
constexpr std::string_view kStatusClass = "LeagueMode+MatchStatus";
// The backtick and 1 mean one generic argument. The prefix leaves two brackets open, so each name
// built from it must end in "]]".
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Ids 1 and 2 are taken by the root and the library record, which is why GraphWriter counts from
// 3.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;

// The type names of the game's lists as .NET writes them, assembly-qualified.
struct TypeNames {
  std::string roundList;      // List<MatchHistory>
  std::string roundListArray; // List<MatchHistory>[]
  std::string schedule;       // List<List<MatchHistory>>
  std::string playerList;     // List<LeagueModePlayer>
  std::string playerArray;    // LeagueModePlayer[]
  std::string matchArray;     // MatchHistory[]
};

// Built once on first use and kept for the whole run, so the string views that the member helpers
// take from these strings stay valid.
const TypeNames& Names() {
  static const TypeNames names = [] {
    TypeNames n;
    const std::string library = kLibraryName;
    n.roundList = std::string(kListPrefix) + std::string(kMatchClass) + ", " + library + "]]";
    n.roundListArray = n.roundList + "[]";
    // Each argument carries the assembly of its own type: the inner list comes from mscorlib,
    // while the match class inside it comes from the game's library. The two qualifiers therefore
    // close at different bracket levels.
    n.schedule = std::string(kListPrefix) + n.roundList + ", " + std::string(kMscorlib) + "]]";
    n.playerList = std::string(kListPrefix) + std::string(kPlayerClass) + ", " + library + "]]";
    n.playerArray = std::string(kPlayerClass) + "[]";
    n.matchArray = std::string(kMatchClass) + "[]";
    return n;
  }();
  return names;
}

MemberInfo Int(std::string_view name) { return {name, BinaryType::Primitive, PrimitiveType::Int32, {}, 0}; }
MemberInfo Bool(std::string_view name) { return {name, BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}; }
// Classes of the game name the library record that defines them; system classes and primitives
// have none and pass 0.
MemberInfo ClassMember(std::string_view name, std::string_view type) {
  return {name, BinaryType::Class, PrimitiveType::None, type, kLibraryId};
}
MemberInfo SystemMember(std::string_view name, std::string_view type) {
  return {name, BinaryType::SystemClass, PrimitiveType::None, type, 0};
}

// Writes the graph breadth first, as BinaryFormatter does: an object gets its
// id when first referenced and is written when its turn in the queue comes.
class GraphWriter {
 public:
  // Keeps references to both arguments, and the queue later holds raw pointers into the record, so
  // neither may go away or change until Write returns.
  GraphWriter(const LeagueModeProgress& progress, std::string& out) : progress_(progress), w_(out) {}

  void Write() {
    const TypeNames& names = Names();
    w_.Header(kRootId);
    w_.Library(kLibraryId, kLibraryName);
    const MemberInfo root[] = {Int("matchNo"),           Int("totalMatch"),
                               Bool("startLeague"),      Bool("recievedReward"),
                               SystemMember("historyList", names.schedule),
                               SystemMember("players", names.playerList)};
    w_.ClassWithMembersAndTypes(kRootId, kProgressClass, root, kLibraryId);
    // Values carry no names of their own, so they must follow in exactly the order of the member
    // table above.
    w_.Int32(progress_.matchNo);
    w_.Int32(progress_.totalMatch);
    w_.Boolean(progress_.startLeague);
    w_.Boolean(progress_.recievedReward);
    // With two rounds the ids run: schedule 3, player list 4, their arrays 5 and 6, the round
    // lists 7 and 8, then the players from 9.
    w_.Reference(Enqueue(Kind::Schedule));
    w_.Reference(Enqueue(Kind::PlayerList));
    // Indexed rather than iterated, because handling an item appends more items and may move the
    // queue's storage. The loop ends once no record has added new work.
    for (size_t head = 0; head < queue_.size(); ++head) {
      // Copied for the same reason: a reference into the queue could dangle after the first
      // Enqueue.
      const Item item = queue_[head];
      switch (item.kind) {
        case Kind::Schedule: ScheduleList(item.id); break;
        case Kind::PlayerList: PlayerListRecord(item.id); break;
        case Kind::ScheduleArray: ScheduleArray(item.id); break;
        case Kind::PlayerArray: PlayerArray(item.id); break;
        case Kind::RoundList: RoundList(item.id, item.index); break;
        case Kind::RoundArray: RoundArray(item.id, item.index); break;
        case Kind::Player: Player(item.id, *static_cast<const LeagueModePlayer*>(item.object)); break;
        case Kind::Match: Match(item.id, *static_cast<const MatchHistory*>(item.object)); break;
      }
    }
    w_.MessageEnd();
  }

 private:
  enum class Kind { Schedule, PlayerList, ScheduleArray, PlayerArray, RoundList, RoundArray, Player, Match };
  // The kind decides which fields count: index is a round number for the two round kinds, and
  // object points to a player or a match for those two. The pointer does not own its target.
  struct Item {
    Kind kind;
    std::int32_t id;
    size_t index;
    const void* object;
  };

  // The id is valid for a reference at once, although the record itself appears later in the
  // stream; such forward references are normal in this format.
  std::int32_t Enqueue(Kind kind, size_t index = 0, const void* object = nullptr) {
    const std::int32_t id = nextId_++;
    queue_.push_back({kind, id, index, object});
    return id;
  }

  // Players are told apart by address, not by name, so two with equal names stay two objects. The
  // first reference queues the record, and later ones from matches reuse the same id; without this
  // the reader could not tie a match to the standings.
  std::int32_t PlayerId(const PlayerPtr& player) {
    for (const auto& [known, id] : playerIds_) {
      if (known == player.get()) return id;
    }
    const std::int32_t id = Enqueue(Kind::Player, 0, player.get());
    playerIds_.emplace_back(player.get(), id);
    return id;
  }

  void PlayerOrNull(const PlayerPtr& player) {
    if (player) {
      w_.Reference(PlayerId(player));
    } else {
      w_.Null();
    }
  }

  // The arrays are written exactly as long as their lists, with no spare entries, so one number
  // serves as the size here and as the array length later.
  void ListMembers(std::int32_t itemsId, size_t size) {
    w_.Reference(itemsId);
    w_.Int32(static_cast<std::int32_t>(size));
    w_.Int32(static_cast<std::int32_t>(size));  // _version: one change per element added
  }

  void ScheduleList(std::int32_t id) {
    const MemberInfo members[] = {SystemMember("_items", Names().roundListArray), Int("_size"), Int("_version")};
    w_.SystemClassWithMembersAndTypes(id, Names().schedule, members);
    ListMembers(Enqueue(Kind::ScheduleArray), progress_.historyList.size());
  }

  void PlayerListRecord(std::int32_t id) {
    const MemberInfo members[] = {ClassMember("_items", Names().playerArray), Int("_size"), Int("_version")};
    w_.SystemClassWithMembersAndTypes(id, Names().playerList, members);
    ListMembers(Enqueue(Kind::PlayerArray), progress_.players.size());
  }

  void ScheduleArray(std::int32_t id) {
    const auto count = static_cast<std::int32_t>(progress_.historyList.size());
    w_.ClassArray(id, count, BinaryType::SystemClass, Names().roundList, 0);
    // One list per round is queued in schedule order, with r carried along so that RoundList and
    // RoundArray can find their matches again.
    for (size_t r = 0; r < progress_.historyList.size(); ++r) w_.Reference(Enqueue(Kind::RoundList, r));
  }

  void PlayerArray(std::int32_t id) {
    w_.ClassArray(id, static_cast<std::int32_t>(progress_.players.size()), BinaryType::Class, kPlayerClass,
                  kLibraryId);
    for (const PlayerPtr& player : progress_.players) PlayerOrNull(player);
  }

  void RoundList(std::int32_t id, size_t round) {
    // Only the first record of a class spells out its member layout; later ones point back to it
    // by that record's id. Zero means not yet written, which works because no object gets id 0.
    if (roundListMeta_) {
      w_.ClassWithId(id, roundListMeta_);
    } else {
      const MemberInfo members[] = {ClassMember("_items", Names().matchArray), Int("_size"), Int("_version")};
      w_.SystemClassWithMembersAndTypes(id, Names().roundList, members);
      roundListMeta_ = id;
    }
    ListMembers(Enqueue(Kind::RoundArray, round), progress_.historyList[round].size());
  }

  void RoundArray(std::int32_t id, size_t round) {
    const auto& matches = progress_.historyList[round];
    w_.ClassArray(id, static_cast<std::int32_t>(matches.size()), BinaryType::Class, kMatchClass, kLibraryId);
    for (const MatchPtr& match : matches) {
      if (match) {
        // Matches are queued without a lookup like the one for players, so a match placed in two
        // rounds would be written as two separate objects.
        w_.Reference(Enqueue(Kind::Match, 0, match.get()));
      } else {
        w_.Null();
      }
    }
  }

  void Player(std::int32_t id, const LeagueModePlayer& player) {
    if (playerMeta_) {
      w_.ClassWithId(id, playerMeta_);
    } else {
      const MemberInfo members[] = {{"playerName", BinaryType::String, PrimitiveType::None, {}, 0},
                                    Bool("isPlayer"),
                                    Int("previousPosition"),
                                    Int("totalWin"),
                                    Int("totalLose"),
                                    ClassMember("matchStatus", kStatusClass)};
      w_.ClassWithMembersAndTypes(id, kPlayerClass, members, kLibraryId);
      playerMeta_ = id;
    }
    // The name is written in place rather than queued, yet it is still an object and uses up an
    // id. The layout above puts it first, so it must precede the flags and counts.
    w_.String(nextId_++, player.playerName);
    w_.Boolean(player.isPlayer);
    w_.Int32(player.previousPosition);
    w_.Int32(player.totalWin);
    w_.Int32(player.totalLose);
    // An enumeration is a boxed value written in place, under a negative id.
    const std::int32_t boxed = -(nextId_++);
    if (statusMeta_) {
      w_.ClassWithId(boxed, statusMeta_);
    } else {
      const MemberInfo members[] = {Int("value__")};
      w_.ClassWithMembersAndTypes(boxed, kStatusClass, members, kLibraryId);
      // This id is negative, so the test above must stay a test for non-zero and not become one
      // for greater than zero.
      statusMeta_ = boxed;
    }
    w_.Int32(static_cast<std::int32_t>(player.matchStatus));
  }

  void Match(std::int32_t id, const MatchHistory& match) {
    if (matchMeta_) {
      w_.ClassWithId(id, matchMeta_);
    } else {
      const MemberInfo members[] = {Int("number"), ClassMember("p1", kPlayerClass), ClassMember("p2", kPlayerClass),
                                    ClassMember("winner", kPlayerClass), ClassMember("loser", kPlayerClass)};
      w_.ClassWithMembersAndTypes(id, kMatchClass, members, kLibraryId);
      matchMeta_ = id;
    }
    w_.Int32(match.number);
    // Winner and loser are null until the match is decided. The reader accepts null for those two
    // but not for p1 or p2.
    PlayerOrNull(match.p1);
    PlayerOrNull(match.p2);
    PlayerOrNull(match.winner);
    PlayerOrNull(match.loser);
  }

  const LeagueModeProgress& progress_;
  nrbf::Writer w_;
  std::vector<Item> queue_;
  // A plain list searched from the front, in order of first reference.
  std::vector<std::pair<const LeagueModePlayer*, std::int32_t>> playerIds_;
  std::int32_t nextId_ = 3;
  std::int32_t roundListMeta_ = 0;
  std::int32_t playerMeta_ = 0;
  std::int32_t matchMeta_ = 0;
  std::int32_t statusMeta_ = 0;
};

// A type name with the assembly qualifiers of its generic arguments removed:
// "List`1[[LeagueMode+MatchHistory, Any, Version=…]]" reads "List`1[[LeagueMode+MatchHistory]]".
bool Unqualified(std::string_view name, std::string& out, int depth = 0) {
  // A name without generic arguments is copied whole, which also ends the recursion.
  const size_t open = name.find("[[");
  if (open == std::string_view::npos) {
    out.append(name);
    return true;
  }
  // The depth limit allows four nested generic levels and refuses a fifth. The size test makes
  // sure the opening and closing brackets do not overlap, so the unsigned subtraction below cannot
  // wrap. After a failure, out may hold a partial name and must not be used.
  if (depth > 3 || name.size() < open + 4 || name.substr(name.size() - 2) != "]]") return false;
  // For "L[[A, X]]" open is 1 and the size 9, so the inner part is the 4 characters "A, X".
  const std::string_view inner = name.substr(open + 2, name.size() - open - 4);
  int level = 0;
  size_t cut = inner.size();
  // The assembly part starts at the first comma outside all brackets. In "L[[A, X]], Y" the comma
  // after A sits at level 2 and is passed over, so the cut falls before ", Y" and the recursion
  // strips the inner name.
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '[') ++level;
    if (inner[i] == ']') --level;
    if (level < 0) return false;
    if (inner[i] == ',' && level == 0) {
      cut = i;
      break;
    }
  }
  out.append(name.substr(0, open + 2));
  if (!Unqualified(inner.substr(0, cut), out, depth + 1)) return false;
  out.append("]]");
  return true;
}

// The game's type names without assembly qualifiers, as Unqualified gives them.
struct ExpectedTypes {
  // Members are initialised in the order they are declared, so roundList must stay ahead of
  // schedule, which is built from it.
  std::string roundList = std::string(kListPrefix) + std::string(kMatchClass) + "]]";
  std::string schedule = std::string(kListPrefix) + roundList + "]]";
  std::string playerList = std::string(kListPrefix) + std::string(kPlayerClass) + "]]";
};

const ExpectedTypes& Expected() {
  static const ExpectedTypes types;
  return types;
}

// Builds the league from a parsed stream, checking every object against the
// class its place in the graph calls for.
class GraphReader {
 public:
  explicit GraphReader(const nrbf::Document& doc)
      : doc_(doc),
        types_(Expected()),
        classes_(doc.classes.size()),
        taken_(doc.objects.size(), 0),
        member_(doc.objects.size(), -1) {}

  bool Read(LeagueModeProgress& progress) {
    // On failure, progress may be left half filled; Decode passes in a scratch record for that
    // reason.
    const nrbf::Object* root = doc_.Find(doc_.rootId);
    if (!root) return Fail("the root object is missing");
    if (!IsClass(*root, kProgressClass)) return Fail("the root is not a league progress record");
    const auto* slots =
        Shape(*root, {"matchNo", "totalMatch", "startLeague", "recievedReward", "historyList", "players"});
    if (!slots || !Int(At(*root, slots, 0), "matchNo", progress.matchNo) ||
        !Int(At(*root, slots, 1), "totalMatch", progress.totalMatch) ||
        !Bool(At(*root, slots, 2), "startLeague", progress.startLeague) ||
        !Bool(At(*root, slots, 3), "recievedReward", progress.recievedReward)) {
      return false;
    }
    std::vector<std::int32_t> ids;
    // Read ahead of the schedule although it comes after it among the members: Player fills
    // member_, and each match looks its players up there.
    if (!List(At(*root, slots, 5), types_.playerList, kPlayerClass, ids)) return false;
    progress.players.clear();
    progress.players.reserve(ids.size());
    for (std::int32_t id : ids) {
      if (!Player(id, progress.players)) return false;
    }
    std::vector<std::int32_t> rounds;
    if (!List(At(*root, slots, 4), types_.schedule, types_.roundList, rounds)) return false;
    progress.historyList.clear();
    progress.historyList.resize(rounds.size());
    for (size_t r = 0; r < rounds.size(); ++r) {
      // List takes a value, so the bare id is wrapped as a reference again. The ids vector is
      // reused, since List empties it first.
      if (!List(nrbf::Value{nrbf::Value::Kind::Reference, rounds[r]}, types_.roundList, kMatchClass, ids)) {
        return false;
      }
      progress.historyList[r].reserve(ids.size());
      for (std::int32_t id : ids) {
        MatchPtr match;
        if (!Match(id, match, progress.players)) return false;
        progress.historyList[r].push_back(std::move(match));
      }
    }
    // matchNo may equal totalMatch: with 10 rounds, 0 to 10 pass and 11 fails. Refusing negatives
    // here also keeps the conversion to size_t below from wrapping.
    if (progress.totalMatch < 0 || progress.matchNo < 0 || progress.matchNo > progress.totalMatch) {
      return Fail("round counters out of range");
    }
    if (progress.historyList.size() != static_cast<size_t>(progress.totalMatch)) {
      return Fail("the schedule does not hold totalMatch rounds");
    }
    // A null or empty player list gets through List without an error and is caught here.
    if (progress.players.empty()) return Fail("a league without members");
    return true;
  }

  std::string error;

 private:
  // The largest classes read here, the progress record and the player, have six members each.
  // Shape rejects a longer list, so raise this when a class grows.
  static constexpr size_t kMaxMembers = 6;
  // Results kept per class in the document, so name and layout are worked out once, however many
  // objects share the class.
  struct ClassCache {
    bool named = false;
    std::string name;                // storage for an unqualified generic name
    // May point into the name field beside it, so an entry must not be moved once filled. The
    // vector is sized in the constructor and not resized afterwards.
    std::string_view unqualified;    // the name without assembly qualifiers
    bool shaped = false;
    bool fits = false;
    std::array<std::uint8_t, kMaxMembers> slots{};
  };

  // Returns false so that a caller can fail in one statement, and keeps the first message. When
  // List finds a shared array, "an object is shared" therefore survives the broader message that
  // follows.
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  // Pointer arithmetic, so the object must be the one stored in the document, not a copy of it.
  std::uint32_t PositionOf(const nrbf::Object& object) const {
    return static_cast<std::uint32_t>(&object - doc_.objects.data());
  }

  bool IsClass(const nrbf::Object& object, std::string_view name) {
    // Strings and arrays are turned away before classIndex is used. Callers run this check before
    // Shape, which reads that index without testing the kind.
    if (object.kind != nrbf::Object::Kind::Class) return false;
    ClassCache& cache = classes_[object.classIndex];
    if (!cache.named) {
      // Set before the attempt, so a malformed name is not tried again. Its unqualified form stays
      // empty and matches no expected class.
      cache.named = true;
      const std::string_view written = doc_.classes[object.classIndex].name;
      if (written.find('[') == std::string_view::npos) {
        cache.unqualified = written;  // no generic arguments to strip
      } else if (Unqualified(written, cache.name)) {
        cache.unqualified = cache.name;
      }
    }
    return cache.unqualified == name;
  }

  // Where each expected member sits in the class's records, worked out once
  // per class: the members must be exactly these, in any order.
  const std::uint8_t* Shape(const nrbf::Object& object, std::initializer_list<std::string_view> names) {
    // The answer is cached under the class alone, and names is ignored on later calls, so a given
    // class must be asked for with the same list in the same order.
    ClassCache& cache = classes_[object.classIndex];
    if (!cache.shaped) {
      cache.shaped = true;
      const auto members = doc_.MemberNames(doc_.classes[object.classIndex]);
      cache.fits = members.size() == names.size() && names.size() <= kMaxMembers;
      size_t k = 0;
      for (std::string_view name : names) {
        if (!cache.fits) break;
        auto it = std::find(members.begin(), members.end(), name);
        // Equal counts, with each expected name present exactly once, leave no room for an extra
        // or repeated member.
        cache.fits = it != members.end() && std::count(members.begin(), members.end(), name) == 1;
        if (cache.fits) cache.slots[k++] = static_cast<std::uint8_t>(it - members.begin());
      }
    }
    if (!cache.fits) {
      Fail("unexpected members in " + std::string(doc_.classes[object.classIndex].name));
      return nullptr;
    }
    return cache.slots.data();
  }

  // Here k counts in the order of the names given to Shape, not in stream order. If a match stored
  // p1 before number, slot 0 would hold 1 and k = 0 would still fetch number.
  const nrbf::Value& At(const nrbf::Object& object, const std::uint8_t* slots, int k) const {
    return doc_.values[object.first + slots[k]];
  }

  bool Int(const nrbf::Value& value, std::string_view name, int& out) {
    if (value.kind != nrbf::Value::Kind::Int32) return Fail(std::string(name) + " is not an Int32");
    out = value.number;
    return true;
  }

  bool Bool(const nrbf::Value& value, std::string_view name, bool& out) {
    if (value.kind != nrbf::Value::Kind::Boolean) return Fail(std::string(name) + " is not a Boolean");
    out = value.number != 0;
    return true;
  }

  // The object a reference names; fails for a null or a dangling reference.
  const nrbf::Object* Resolve(const nrbf::Value& value, std::string_view what) {
    if (value.kind != nrbf::Value::Kind::Reference) {
      Fail(std::string(what) + " is not a reference");
      return nullptr;
    }
    // The document is fully parsed by now, so a reference may name an object defined later in the
    // stream.
    const nrbf::Object* object = doc_.Find(value.number);
    if (!object) Fail(std::string(what) + " refers to object " + std::to_string(value.number) + ", never defined");
    return object;
  }

  // Lists, their arrays and matches belong to one owner each.
  bool TakeOnce(const nrbf::Object& object) {
    char& taken = taken_[PositionOf(object)];
    if (taken) return Fail("an object is shared");
    taken = 1;
    return true;
  }

  // A generic list of `listType`: the ids of its first _size elements, which
  // must all be references; the array's spare entries are ignored.
  bool List(const nrbf::Value& value, const std::string& listType, std::string_view elementType,
            std::vector<std::int32_t>& ids) {
    ids.clear();
    if (value.kind == nrbf::Value::Kind::Null) return true;  // a record that was never filled
    const nrbf::Object* list = Resolve(value, "a list");
    if (!list) return false;
    if (!IsClass(*list, listType)) return Fail("expected a " + listType);
    if (!TakeOnce(*list)) return false;
    const auto* slots = Shape(*list, {"_items", "_size", "_version"});
    int size = 0, version = 0;
    // The version must be present and an Int32, but its value is not used.
    if (!slots || !Int(At(*list, slots, 1), "_size", size) || !Int(At(*list, slots, 2), "_version", version)) {
      return false;
    }
    if (size < 0) return Fail("negative list size");
    const nrbf::Value& itemsValue = At(*list, slots, 0);
    // A list without an array is accepted only when it claims no elements.
    if (itemsValue.kind == nrbf::Value::Kind::Null) {
      if (size != 0) return Fail("list without elements");
      return true;
    }
    const nrbf::Object* items = Resolve(itemsValue, "a list's elements");
    if (!items) return false;
    if (items->kind != nrbf::Object::Kind::Array || !TakeOnce(*items)) return Fail("a list's elements are not an array");
    if (!ElementTypeIs(*items, elementType)) {
      return Fail("array of " + std::string(items->elementClass) + " where " + std::string(elementType) + " belongs");
    }
    // An array may be longer than its list: with 8 entries and a size of 6, the first 6 are read.
    // Negative sizes were refused above, so the cast keeps the value.
    if (static_cast<std::uint32_t>(size) > items->count) return Fail("list size beyond its array");
    ids.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
      const nrbf::Value& entry = doc_.values[items->first + i];
      if (entry.kind != nrbf::Value::Kind::Reference) return Fail("a list holds a null");
      ids.push_back(entry.number);
    }
    return true;
  }

  bool ElementTypeIs(const nrbf::Object& array, std::string_view expected) {
    if (array.elementClass.find('[') == std::string_view::npos) return array.elementClass == expected;
    // The scratch string is reused between calls to save allocations; its content means nothing
    // once the comparison is done.
    scratch_.clear();
    return Unqualified(array.elementClass, scratch_) && scratch_ == expected;
  }

  // A member of the standings, appended to `players`.
  bool Player(std::int32_t id, league::PlayerList& players) {
    const nrbf::Object* object = doc_.Find(id);
    if (!object) return Fail("a member refers to object " + std::to_string(id) + ", never defined");
    const std::uint32_t position = PositionOf(*object);
    // A place of zero or more means this object is already in the standings. Matches find players
    // through that place, so it has to be unique.
    if (member_[position] >= 0) return Fail("a member is listed twice");
    if (!IsClass(*object, kPlayerClass)) return Fail("expected a league member");
    const auto* slots =
        Shape(*object, {"playerName", "isPlayer", "previousPosition", "totalWin", "totalLose", "matchStatus"});
    if (!slots) return false;
    auto player = std::make_shared<LeagueModePlayer>();
    const nrbf::Object* name = Resolve(At(*object, slots, 0), "playerName");
    if (!name) return false;
    if (name->kind != nrbf::Object::Kind::String) return Fail("playerName is not a string");
    player->playerName.assign(name->text);
    if (!Bool(At(*object, slots, 1), "isPlayer", player->isPlayer) ||
        !Int(At(*object, slots, 2), "previousPosition", player->previousPosition) ||
        !Int(At(*object, slots, 3), "totalWin", player->totalWin) ||
        !Int(At(*object, slots, 4), "totalLose", player->totalLose)) {
      return false;
    }
    // The marker is a boxed object behind a reference, not a plain number. It is not passed to
    // TakeOnce, because only its number is copied out.
    const nrbf::Object* status = Resolve(At(*object, slots, 5), "matchStatus");
    if (!status) return false;
    int marker = 0;
    if (!IsClass(*status, kStatusClass)) return Fail("matchStatus is not a marker");
    const auto* statusSlots = Shape(*status, {"value__"});
    if (!statusSlots || !Int(At(*status, statusSlots, 0), "value__", marker)) return false;
    // Checked before the cast, so the enumeration holds only 0, 1 or 2.
    if (marker < 0 || marker > 2) return Fail("unknown marker " + std::to_string(marker));
    player->matchStatus = static_cast<league::MatchStatus>(marker);
    // The size before the append is the new player's index: the third player gets 2. It is
    // recorded only after the other fields have passed their checks.
    member_[position] = static_cast<std::int32_t>(players.size());
    players.push_back(std::move(player));
    return true;
  }

  // A match member: the very object of a member of the standings (null only
  // for an undecided result).
  bool MatchMember(const nrbf::Value& value, const char* name, bool required, const league::PlayerList& players,
                   PlayerPtr& out) {
    if (value.kind == nrbf::Value::Kind::Null && !required) return true;
    if (value.kind != nrbf::Value::Kind::Reference) return Fail(std::string(name) + " of a match is missing");
    const nrbf::Object* object = doc_.Find(value.number);
    if (!object) return Fail(std::string(name) + " refers to object " + std::to_string(value.number) + ", never defined");
    // The lookup returns the existing player instead of building a second one, so a match and the
    // standings share one object and pointer comparison works.
    const std::int32_t member = member_[PositionOf(*object)];
    if (member < 0) return Fail("a match of members not in the standings");
    out = players[static_cast<size_t>(member)];
    return true;
  }

  bool Match(std::int32_t id, MatchPtr& out, const league::PlayerList& players) {
    const nrbf::Object* object = doc_.Find(id);
    if (!object) return Fail("a round refers to object " + std::to_string(id) + ", never defined");
    if (!IsClass(*object, kMatchClass)) return Fail("expected a match");
    if (!TakeOnce(*object)) return false;
    const auto* slots = Shape(*object, {"number", "p1", "p2", "winner", "loser"});
    if (!slots) return false;
    auto match = std::make_shared<MatchHistory>();
    if (!Int(At(*object, slots, 0), "number", match->number) ||
        !MatchMember(At(*object, slots, 1), "p1", true, players, match->p1) ||
        !MatchMember(At(*object, slots, 2), "p2", true, players, match->p2) ||
        !MatchMember(At(*object, slots, 3), "winner", false, players, match->winner) ||
        !MatchMember(At(*object, slots, 4), "loser", false, players, match->loser)) {
      return false;
    }
    const MatchHistory& m = *match;
    // These comparisons are by object, not by name. Both sides are known to be set, since
    // MatchMember refuses a null p1 or p2.
    if (m.p1 == m.p2) return Fail("a member plays itself");
    if (static_cast<bool>(m.winner) != static_cast<bool>(m.loser)) return Fail("a half-decided match");
    // With p1 as winner the loser must be p2, and the other way round; an undecided match skips
    // this test.
    if (m.winner && !((m.winner == m.p1 && m.loser == m.p2) || (m.winner == m.p2 && m.loser == m.p1))) {
      return Fail("a result naming other members");
    }
    out = std::move(match);
    return true;
  }

  const nrbf::Document& doc_;
  const ExpectedTypes& types_;
  std::vector<ClassCache> classes_;
  // Holds char rather than bool, because vector<bool> cannot give out the plain reference that
  // TakeOnce takes.
  std::vector<char> taken_;
  std::vector<std::int32_t> member_;  // object position -> place in the standings, or -1
  std::string scratch_;
};

}  // namespace

// Replaces whatever out held; passing the same string again lets its storage be reused.
void EncodeInto(const LeagueModeProgress& progress, std::string& out) {
  out.clear();
  GraphWriter(progress, out).Write();
}

std::string Encode(const LeagueModeProgress& progress) {
  std::string out;
  // Only an estimate to avoid regrowth: 10 players and 18 rounds reserve 2048 + 960 + 5184 = 8192
  // bytes. A wrong guess affects speed or memory, not the result.
  out.reserve(2048 + 96 * progress.players.size() + 48 * progress.historyList.size() * 6);
  EncodeInto(progress, out);
  return out;
}

bool Decode(std::string_view bytes, LeagueModeProgress& progress, std::string& error) {
  nrbf::Document doc;
  if (!nrbf::Parse(bytes, doc, error)) return false;
  // Filled separately, so a stream that fails halfway leaves the caller's record as it was.
  LeagueModeProgress result;
  GraphReader reader(doc);
  if (!reader.Read(result)) {
    error = reader.error;
    return false;
  }
  progress = std::move(result);
  return true;
}

std::string Dump(const LeagueModeProgress& progress) {
  auto flag = [](bool value) { return value ? "True" : "False"; };
  // Finds a player by object and gives -1 when it is not in the standings, which shows a broken
  // link that equal names would hide.
  auto index = [&](const PlayerPtr& p) {
    auto it = std::find(progress.players.begin(), progress.players.end(), p);
    return it == progress.players.end() ? -1 : static_cast<int>(it - progress.players.begin());
  };
  auto name = [](const PlayerPtr& p) { return p ? p->playerName : std::string("-"); };
  std::string out = "matchNo=" + std::to_string(progress.matchNo) + " totalMatch=" +
                    std::to_string(progress.totalMatch) + " startLeague=" + flag(progress.startLeague) +
                    " recievedReward=" + flag(progress.recievedReward) + "\n";
  for (const PlayerPtr& p : progress.players) {
    // Players and matches are dereferenced without a test, so the record must hold no null
    // entries, as is the case after Decode. A null winner or loser is printed as a dash.
    out += "player " + p->playerName + "|" + flag(p->isPlayer) + "|" + std::to_string(p->previousPosition) + "|" +
           std::to_string(p->totalWin) + "|" + std::to_string(p->totalLose) + "|" +
           std::to_string(static_cast<int>(p->matchStatus)) + "\n";
  }
  for (const auto& round : progress.historyList) {
    for (const MatchPtr& m : round) {
      out += "match " + std::to_string(m->number) + " " + name(m->p1) + " vs " + name(m->p2) +
             " winner=" + name(m->winner) + " loser=" + name(m->loser) + " p1idx=" + std::to_string(index(m->p1)) +
             " p2idx=" + std::to_string(index(m->p2)) + "\n";
    }
  }
  return out;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  // The overload with an error code reports a missing file instead of throwing. Its result means
  // nothing when ec is set, so ec is tested first.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return false;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileSize) {
    error = "file of " + std::to_string(size) + " bytes is too large for a league";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  bytes.assign(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Catches a file that shrank after it was measured, or a read that stopped early. By this point
  // bytes has been overwritten even though the call fails. An empty file passes here with empty
  // bytes.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

}  // namespace brawlnova::league_file
