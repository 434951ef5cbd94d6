#include "modes/league_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

constexpr std::string_view kProgressClass = "LeagueMode+LeagueModeProgress";
constexpr std::string_view kPlayerClass = "LeagueMode+LeagueModePlayer";
constexpr std::string_view kMatchClass = "LeagueMode+MatchHistory";
constexpr std::string_view kStatusClass = "LeagueMode+MatchStatus";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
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

const TypeNames& Names() {
  static const TypeNames names = [] {
    TypeNames n;
    const std::string library = kLibraryName;
    n.roundList = std::string(kListPrefix) + std::string(kMatchClass) + ", " + library + "]]";
    n.roundListArray = n.roundList + "[]";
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
    w_.Int32(progress_.matchNo);
    w_.Int32(progress_.totalMatch);
    w_.Boolean(progress_.startLeague);
    w_.Boolean(progress_.recievedReward);
    w_.Reference(Enqueue(Kind::Schedule));
    w_.Reference(Enqueue(Kind::PlayerList));
    for (size_t head = 0; head < queue_.size(); ++head) {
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
  struct Item {
    Kind kind;
    std::int32_t id;
    size_t index;
    const void* object;
  };

  std::int32_t Enqueue(Kind kind, size_t index = 0, const void* object = nullptr) {
    const std::int32_t id = nextId_++;
    queue_.push_back({kind, id, index, object});
    return id;
  }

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
    for (size_t r = 0; r < progress_.historyList.size(); ++r) w_.Reference(Enqueue(Kind::RoundList, r));
  }

  void PlayerArray(std::int32_t id) {
    w_.ClassArray(id, static_cast<std::int32_t>(progress_.players.size()), BinaryType::Class, kPlayerClass,
                  kLibraryId);
    for (const PlayerPtr& player : progress_.players) PlayerOrNull(player);
  }

  void RoundList(std::int32_t id, size_t round) {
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
    PlayerOrNull(match.p1);
    PlayerOrNull(match.p2);
    PlayerOrNull(match.winner);
    PlayerOrNull(match.loser);
  }

  const LeagueModeProgress& progress_;
  nrbf::Writer w_;
  std::vector<Item> queue_;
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
  const size_t open = name.find("[[");
  if (open == std::string_view::npos) {
    out.append(name);
    return true;
  }
  if (depth > 3 || name.size() < open + 4 || name.substr(name.size() - 2) != "]]") return false;
  const std::string_view inner = name.substr(open + 2, name.size() - open - 4);
  int level = 0;
  size_t cut = inner.size();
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

// Builds the league from a parsed stream, checking every object against the
// class its place in the graph calls for.
class GraphReader {
 public:
  explicit GraphReader(const nrbf::Document& doc) : doc_(doc) {
    roundList_ = std::string(kListPrefix) + std::string(kMatchClass) + "]]";
    schedule_ = std::string(kListPrefix) + roundList_ + "]]";
    playerList_ = std::string(kListPrefix) + std::string(kPlayerClass) + "]]";
  }

  bool Read(LeagueModeProgress& progress) {
    const nrbf::Object* root = doc_.Find(doc_.rootId);
    if (!root) return Fail("the root object is missing");
    if (!IsClass(*root, kProgressClass)) return Fail("the root is not a league progress record");
    if (!HasExactly(*root, {"matchNo", "totalMatch", "startLeague", "recievedReward", "historyList", "players"})) {
      return false;
    }
    if (!IntMember(*root, "matchNo", progress.matchNo) || !IntMember(*root, "totalMatch", progress.totalMatch) ||
        !BoolMember(*root, "startLeague", progress.startLeague) ||
        !BoolMember(*root, "recievedReward", progress.recievedReward)) {
      return false;
    }
    std::vector<std::int32_t> ids;
    if (!List(*doc_.Member(*root, "players"), playerList_, kPlayerClass, ids)) return false;
    progress.players.clear();
    progress.players.reserve(ids.size());
    for (std::int32_t id : ids) {
      PlayerPtr player;
      if (!Player(id, player)) return false;
      if (std::find(progress.players.begin(), progress.players.end(), player) != progress.players.end()) {
        return Fail("a member is listed twice");
      }
      progress.players.push_back(std::move(player));
    }
    std::vector<std::int32_t> rounds;
    if (!List(*doc_.Member(*root, "historyList"), schedule_, roundList_, rounds)) return false;
    progress.historyList.clear();
    progress.historyList.resize(rounds.size());
    for (size_t r = 0; r < rounds.size(); ++r) {
      nrbf::Value value{nrbf::Value::Kind::Reference, rounds[r]};
      std::vector<std::int32_t> matches;
      if (!List(value, roundList_, kMatchClass, matches)) return false;
      progress.historyList[r].reserve(matches.size());
      for (std::int32_t id : matches) {
        MatchPtr match;
        if (!Match(id, match)) return false;
        progress.historyList[r].push_back(std::move(match));
      }
    }
    return Consistent(progress);
  }

  std::string error;

 private:
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  const std::string& TypeOf(std::uint32_t classIndex) {
    if (unqualified_.size() < doc_.classes.size()) unqualified_.resize(doc_.classes.size());
    auto& cached = unqualified_[classIndex];
    if (!cached.done) {
      cached.done = true;
      if (!Unqualified(doc_.classes[classIndex].name, cached.name)) cached.name.clear();
    }
    return cached.name;
  }

  bool IsClass(const nrbf::Object& object, std::string_view name) {
    return object.kind == nrbf::Object::Kind::Class && TypeOf(object.classIndex) == name;
  }

  bool HasExactly(const nrbf::Object& object, std::initializer_list<std::string_view> names) {
    const auto& members = doc_.ClassOf(object).memberNames;
    bool ok = members.size() == names.size();
    for (std::string_view name : names) ok = ok && std::count(members.begin(), members.end(), name) == 1;
    if (!ok) return Fail("unexpected members in " + std::string(doc_.ClassOf(object).name));
    return true;
  }

  bool IntMember(const nrbf::Object& object, std::string_view name, int& out) {
    const nrbf::Value* value = doc_.Member(object, name);
    if (!value || value->kind != nrbf::Value::Kind::Int32) return Fail(std::string(name) + " is not an Int32");
    out = value->number;
    return true;
  }

  bool BoolMember(const nrbf::Object& object, std::string_view name, bool& out) {
    const nrbf::Value* value = doc_.Member(object, name);
    if (!value || value->kind != nrbf::Value::Kind::Boolean) return Fail(std::string(name) + " is not a Boolean");
    out = value->number != 0;
    return true;
  }

  // The object a reference names; fails for a null or a dangling reference.
  const nrbf::Object* Resolve(const nrbf::Value& value, std::string_view what) {
    if (value.kind != nrbf::Value::Kind::Reference) {
      Fail(std::string(what) + " is not a reference");
      return nullptr;
    }
    const nrbf::Object* object = doc_.Find(value.number);
    if (!object) Fail(std::string(what) + " refers to object " + std::to_string(value.number) + ", never defined");
    return object;
  }

  // Lists, their arrays and matches belong to one owner each.
  bool TakeOnce(std::int32_t id) {
    if (std::find(taken_.begin(), taken_.end(), id) != taken_.end()) return Fail("an object is shared");
    taken_.push_back(id);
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
    if (!TakeOnce(list->id) || !HasExactly(*list, {"_items", "_size", "_version"})) return false;
    int size = 0, version = 0;
    if (!IntMember(*list, "_size", size) || !IntMember(*list, "_version", version)) return false;
    if (size < 0) return Fail("negative list size");
    const nrbf::Value& itemsValue = *doc_.Member(*list, "_items");
    if (itemsValue.kind == nrbf::Value::Kind::Null) {
      if (size != 0) return Fail("list without elements");
      return true;
    }
    const nrbf::Object* items = Resolve(itemsValue, "a list's elements");
    if (!items) return false;
    if (items->kind != nrbf::Object::Kind::Array || !TakeOnce(items->id)) return Fail("a list's elements are not an array");
    std::string element;
    if (!Unqualified(items->elementClass, element) || element != elementType) {
      return Fail("array of " + std::string(items->elementClass) + " where " + std::string(elementType) + " belongs");
    }
    if (static_cast<std::uint32_t>(size) > items->count) return Fail("list size beyond its array");
    ids.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
      const nrbf::Value& entry = doc_.values[items->first + i];
      if (entry.kind != nrbf::Value::Kind::Reference) return Fail("a list holds a null");
      ids.push_back(entry.number);
    }
    return true;
  }

  bool Player(std::int32_t id, PlayerPtr& out) {
    for (const auto& [known, player] : players_) {
      if (known == id) {
        out = player;
        return true;
      }
    }
    const nrbf::Object* object = doc_.Find(id);
    if (!object) return Fail("a member refers to object " + std::to_string(id) + ", never defined");
    if (!IsClass(*object, kPlayerClass)) return Fail("expected a league member");
    if (!HasExactly(*object, {"playerName", "isPlayer", "previousPosition", "totalWin", "totalLose", "matchStatus"})) {
      return false;
    }
    auto player = std::make_shared<LeagueModePlayer>();
    const nrbf::Object* name = Resolve(*doc_.Member(*object, "playerName"), "playerName");
    if (!name) return false;
    if (name->kind != nrbf::Object::Kind::String) return Fail("playerName is not a string");
    player->playerName = std::string(name->text);
    if (!BoolMember(*object, "isPlayer", player->isPlayer) ||
        !IntMember(*object, "previousPosition", player->previousPosition) ||
        !IntMember(*object, "totalWin", player->totalWin) || !IntMember(*object, "totalLose", player->totalLose)) {
      return false;
    }
    const nrbf::Object* status = Resolve(*doc_.Member(*object, "matchStatus"), "matchStatus");
    if (!status) return false;
    int marker = 0;
    if (!IsClass(*status, kStatusClass) || !HasExactly(*status, {"value__"}) || !IntMember(*status, "value__", marker)) {
      return Fail("matchStatus is not a marker");
    }
    if (marker < 0 || marker > 2) return Fail("unknown marker " + std::to_string(marker));
    player->matchStatus = static_cast<league::MatchStatus>(marker);
    players_.emplace_back(id, player);
    out = std::move(player);
    return true;
  }

  bool MatchMember(const nrbf::Object& match, std::string_view name, bool required, PlayerPtr& out) {
    const nrbf::Value& value = *doc_.Member(match, name);
    if (value.kind == nrbf::Value::Kind::Null && !required) return true;
    if (value.kind != nrbf::Value::Kind::Reference) return Fail(std::string(name) + " of a match is missing");
    return Player(value.number, out);
  }

  bool Match(std::int32_t id, MatchPtr& out) {
    const nrbf::Object* object = doc_.Find(id);
    if (!object) return Fail("a round refers to object " + std::to_string(id) + ", never defined");
    if (!IsClass(*object, kMatchClass)) return Fail("expected a match");
    if (!TakeOnce(id) || !HasExactly(*object, {"number", "p1", "p2", "winner", "loser"})) return false;
    auto match = std::make_shared<MatchHistory>();
    if (!IntMember(*object, "number", match->number) || !MatchMember(*object, "p1", true, match->p1) ||
        !MatchMember(*object, "p2", true, match->p2) || !MatchMember(*object, "winner", false, match->winner) ||
        !MatchMember(*object, "loser", false, match->loser)) {
      return false;
    }
    out = std::move(match);
    return true;
  }

  // What the game needs to play on: rounds as counted, members of the
  // standings in every match, results that name the match's own members.
  bool Consistent(const LeagueModeProgress& progress) {
    if (progress.totalMatch < 0 || progress.matchNo < 0 || progress.matchNo > progress.totalMatch) {
      return Fail("round counters out of range");
    }
    if (progress.historyList.size() != static_cast<size_t>(progress.totalMatch)) {
      return Fail("the schedule does not hold totalMatch rounds");
    }
    auto listed = [&](const PlayerPtr& p) {
      return std::find(progress.players.begin(), progress.players.end(), p) != progress.players.end();
    };
    for (const auto& round : progress.historyList) {
      for (const MatchPtr& m : round) {
        if (!listed(m->p1) || !listed(m->p2) || m->p1 == m->p2) return Fail("a match of members not in the standings");
        if (static_cast<bool>(m->winner) != static_cast<bool>(m->loser)) return Fail("a half-decided match");
        if (m->winner && !((m->winner == m->p1 && m->loser == m->p2) || (m->winner == m->p2 && m->loser == m->p1))) {
          return Fail("a result naming other members");
        }
      }
    }
    return true;
  }

  struct CachedName {
    bool done = false;
    std::string name;
  };

  const nrbf::Document& doc_;
  std::string roundList_, schedule_, playerList_;
  std::vector<CachedName> unqualified_;
  std::vector<std::pair<std::int32_t, PlayerPtr>> players_;
  std::vector<std::int32_t> taken_;
};

}  // namespace

void EncodeInto(const LeagueModeProgress& progress, std::string& out) {
  out.clear();
  GraphWriter(progress, out).Write();
}

std::string Encode(const LeagueModeProgress& progress) {
  std::string out;
  out.reserve(2048 + 96 * progress.players.size() + 48 * progress.historyList.size() * 6);
  EncodeInto(progress, out);
  return out;
}

bool Decode(std::string_view bytes, LeagueModeProgress& progress, std::string& error) {
  nrbf::Document doc;
  if (!nrbf::Parse(bytes, doc, error)) return false;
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
  auto index = [&](const PlayerPtr& p) {
    auto it = std::find(progress.players.begin(), progress.players.end(), p);
    return it == progress.players.end() ? -1 : static_cast<int>(it - progress.players.begin());
  };
  auto name = [](const PlayerPtr& p) { return p ? p->playerName : std::string("-"); };
  std::string out = "matchNo=" + std::to_string(progress.matchNo) + " totalMatch=" +
                    std::to_string(progress.totalMatch) + " startLeague=" + flag(progress.startLeague) +
                    " recievedReward=" + flag(progress.recievedReward) + "\n";
  for (const PlayerPtr& p : progress.players) {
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

bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const std::string target = path.string();
  const std::string temporary = target + ".tmp";
  auto failed = [&](const char* step) {
    error = std::string(step) + " " + temporary + ": " + std::strerror(errno);
    return false;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot create");
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = saved;
      return failed("cannot write");
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = saved;
    return failed("cannot sync");
  }
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    return failed("cannot close");
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return failed("cannot rename");
  }
  // The rename itself is durable once the folder is synced.
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + ": " + ec.message();
    return false;
  }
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
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

}  // namespace brawlnova::league_file
