/*
 * Exercises decoding and encoding of league saves in the .NET binary format, using three kinds of
 * input: fixture files, damaged copies of them, and small streams built record by record. Fixture
 * tests compare the decoded league's text dump with a stored one, then check that matches share
 * their player objects with the standings. Hand-built streams all come from one builder, whose
 * callback writes the player array's entries, so a case can differ from a readable stream in a
 * single detail. Rejection cases expect Decode to return false, and many also require an error
 * message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "modes/league_file.h"
#include "platform/nrbf/nrbf_writer.h"

namespace brawlnova {
namespace {

using league::LeagueModePlayer;
using league::LeagueModeProgress;
using league::MatchHistory;
using league::PlayerPtr;

// Binary mode keeps the platform from translating line endings, which would alter the stream's
// bytes. A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string Fixture(const std::string& name) { return ReadAll(std::string(BRAWLNOVA_FIXTURES_DIR) + "/league/" + name); }

// Every match must point at members of the standings, by identity.
void ExpectSharedMembers(const LeagueModeProgress& progress) {
  // Raw addresses are collected, so a match holding an equal but separate copy of a player fails
  // the check.
  std::set<const LeagueModePlayer*> members;
  for (const PlayerPtr& p : progress.players) members.insert(p.get());
  for (const auto& round : progress.historyList) {
    for (const auto& m : round) {
      EXPECT_TRUE(members.count(m->p1.get()) && members.count(m->p2.get()));
      // A null winner marks an undecided match. Otherwise the winner must be the very object held
      // as p1 or p2, because these pointers compare by address.
      if (m->winner) { EXPECT_TRUE(m->winner == m->p1 || m->winner == m->p2); }
    }
  }
}

// The parameter is a base name: "fresh" stands for the pair fresh.prog, the stream, and fresh.txt,
// the expected dump.
class DotNetFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(DotNetFixture, ReadsWhatDotNetWroteAndReproducesItsDump) {
  const std::string name = GetParam();
  LeagueModeProgress progress;
  std::string error;
  ASSERT_TRUE(league_file::Decode(Fixture(name + ".prog"), progress, error)) << error;
  EXPECT_EQ(league_file::Dump(progress), Fixture(name + ".txt"));
  ExpectSharedMembers(progress);
}

TEST_P(DotNetFixture, OurOwnEncodingReadsBackTheSameLeague) {
  const std::string name = GetParam();
  LeagueModeProgress original, again;
  std::string error;
  ASSERT_TRUE(league_file::Decode(Fixture(name + ".prog"), original, error)) << error;
  // The encoded bytes are not compared with the fixture, so the writer may lay out records
  // differently. Only the dump after a second decode has to match.
  const std::string bytes = league_file::Encode(original);
  ASSERT_TRUE(league_file::Decode(bytes, again, error)) << error;
  EXPECT_EQ(league_file::Dump(again), Fixture(name + ".txt"));
  ExpectSharedMembers(again);
  // Deciding a match after loading updates the standings' own member.
  for (const auto& round : again.historyList) {
    for (const auto& m : round) {
      // Only the first undecided match is played; the return below ends the test there. A league
      // with every match decided skips this part.
      if (m->winner) continue;
      // Read before the call, since p1 is the object whose count is about to change.
      const int before = m->p1->totalWin;
      m->AssignWinToPlayers(m->p1, m->p2);
      // The search compares pointers, so it finds p1 only if the standings hold the same object.
      // The assertion after it also guards the dereference of the result.
      auto listed = std::find(again.players.begin(), again.players.end(), m->p1);
      ASSERT_NE(listed, again.players.end());
      EXPECT_EQ((*listed)->totalWin, before + 1);
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DotNetFixture, ::testing::Values("fresh", "midseason", "rewarded"));

// A damaged copy must fail cleanly or still be a whole, consistent league.
void ExpectCleanResult(std::string_view bytes) {
  LeagueModeProgress progress;
  std::string error;
  if (league_file::Decode(bytes, progress, error)) {
    ExpectSharedMembers(progress);
    // The history holds one round for each counted match, and matchNo may equal that total but not
    // exceed it.
    EXPECT_EQ(progress.historyList.size(), static_cast<size_t>(progress.totalMatch));
    EXPECT_LE(progress.matchNo, progress.totalMatch);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

TEST(LeagueFileDamage, EveryTruncationFailsCleanly) {
  for (const char* name : {"midseason.prog"}) {
    const std::string bytes = Fixture(name);
    // Runs from an empty view up to one byte short of the full file, so even losing just the last
    // byte must be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
      LeagueModeProgress progress;
      std::string error;
      EXPECT_FALSE(league_file::Decode(std::string_view(bytes).substr(0, length), progress, error)) << length;
    }
  }
}

TEST(LeagueFileDamage, FlippedBytesFailCleanlyOrReadAConsistentLeague) {
  const std::string original = Fixture("rewarded.prog");
  for (size_t i = 0; i < original.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and all eight: a byte 0x02 becomes 0x03, 0x82
    // and 0xfd. Each trial starts from a fresh copy, so exactly one byte differs.
    for (unsigned char mask : {0x01, 0x80, 0xff}) {
      std::string bytes = original;
      bytes[i] = static_cast<char>(bytes[i] ^ mask);
      ExpectCleanResult(bytes);
    }
  }
}

TEST(LeagueFileDamage, TrailingBytesAreRejected) {
  LeagueModeProgress progress;
  std::string error;
  EXPECT_FALSE(league_file::Decode(Fixture("fresh.prog") + "x", progress, error));
}

// Builds small streams by hand: a progress root whose players list holds the
// given array entries, written by `entries`.
template <typename Entries>
std::string RootWithPlayers(int size, int capacity, Entries entries) {
  using namespace nrbf;
  std::string out;
  Writer w(out);
  // The header names object 1 as the root, so the progress record below must carry that id.
  w.Header(1);
  w.Library(2, "Elsewhere, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  // Values carry no names in the stream, so the writes after the class record must follow this
  // order. The last two members are declared as plain objects, which lets a null or a reference
  // stand in their place.
  const MemberInfo root[] = {
      {"matchNo", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
      {"totalMatch", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
      {"startLeague", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
      {"recievedReward", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
      {"historyList", BinaryType::Object, PrimitiveType::None, {}, 0},
      {"players", BinaryType::Object, PrimitiveType::None, {}, 0}};
  w.ClassWithMembersAndTypes(1, "LeagueMode+LeagueModeProgress", root, 2);
  w.Int32(0);
  w.Int32(0);
  w.Boolean(false);
  w.Boolean(false);
  w.Null();
  // A forward reference: the list with id 3 is written after the root, and its array with id 4
  // follows in the same way.
  w.Reference(3);
  const MemberInfo list[] = {{"_items", BinaryType::Class, PrimitiveType::None, "LeagueMode+LeagueModePlayer[]", 2},
                             {"_size", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                             {"_version", BinaryType::Primitive, PrimitiveType::Int32, {}, 0}};
  w.SystemClassWithMembersAndTypes(
      3, "System.Collections.Generic.List`1[[LeagueMode+LeagueModePlayer, Elsewhere, Version=1.2.3.4]]", list);
  w.Reference(4);
  // Size and capacity are written independently, so a caller can make them disagree, as the case
  // with size 2 and capacity 1 does.
  w.Int32(size);
  w.Int32(7);
  // The array announces its capacity here, and the callback must supply that many slots for a
  // well-formed stream. A run of nulls counts for its whole length.
  w.ClassArray(4, capacity, BinaryType::Class, "LeagueMode+LeagueModePlayer", 2);
  entries(w);
  w.MessageEnd();
  return out;
}

// Writes one complete player with its class description, using three object ids: id for the
// player, nameId for the name string and one derived from nameId for the marker.
void WritePlayer(nrbf::Writer& w, int id, int nameId, const char* name, int status) {
  using namespace nrbf;
  const MemberInfo members[] = {{"playerName", BinaryType::String, PrimitiveType::None, {}, 0},
                                {"isPlayer", BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
                                {"previousPosition", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                {"totalWin", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                {"totalLose", BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                {"matchStatus", BinaryType::Class, PrimitiveType::None, "LeagueMode+MatchStatus", 2}};
  w.ClassWithMembersAndTypes(id, "LeagueMode+LeagueModePlayer", members, 2);
  w.String(nameId, name);
  w.Boolean(true);
  w.Int32(0);
  // One win and two losses differ on purpose from each other and from the zero before them, so a
  // reader that mixed up the fields would show it in totalLose.
  w.Int32(1);
  w.Int32(2);
  const MemberInfo value[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32, {}, 0}};
  // An enum travels as a class record with a single value__ member and needs its own object id.
  // Negating keeps it apart from the positive ids: nameId 11 gives -12, and 13 gives -14.
  w.ClassWithMembersAndTypes(-nameId - 1, "LeagueMode+MatchStatus", value, 2);
  w.Int32(status);
}

TEST(LeagueFileReader, ReadsEveryMarker) {
  for (int marker : {0, 1, 2}) {
    LeagueModeProgress progress;
    std::string error;
    ASSERT_TRUE(league_file::Decode(RootWithPlayers(1, 1, [marker](nrbf::Writer& w) {
                                      WritePlayer(w, 10, 11, "A", marker);
                                    }),
                                    progress, error))
        << marker << ": " << error;
    EXPECT_EQ(static_cast<int>(progress.players[0]->matchStatus), marker);
  }
}

TEST(LeagueFileReader, MatchesClassesByNameWhateverLibraryAndIgnoresSpareEntries) {
  // The list uses 1 of 40 slots; one player and a run of 39 nulls fill the array exactly.
  const std::string bytes = RootWithPlayers(1, 40, [](nrbf::Writer& w) {
    WritePlayer(w, 10, 11, "Niall Carraway", 2);
    w.Nulls(39);
  });
  LeagueModeProgress progress;
  std::string error;
  ASSERT_TRUE(league_file::Decode(bytes, progress, error)) << error;
  ASSERT_EQ(progress.players.size(), 1u);
  EXPECT_EQ(progress.players[0]->playerName, "Niall Carraway");
  EXPECT_TRUE(progress.players[0]->isPlayer);
  EXPECT_EQ(progress.players[0]->totalLose, 2);
}

// One stream that must be refused, with the label printed when it is not.
struct BadStream {
  const char* what;
  std::string bytes;
};

std::vector<BadStream> BadStreams() {
  std::vector<BadStream> cases;
  cases.push_back({"reference to an object never defined", RootWithPlayers(1, 1, [](nrbf::Writer& w) {
                     w.Reference(99);
                   })});
  cases.push_back({"reference to an object of another class", RootWithPlayers(1, 1, [](nrbf::Writer& w) {
                     w.Reference(1);  // the root record where a member belongs
                   })});
  cases.push_back({"a string where a member belongs", RootWithPlayers(1, 1, [](nrbf::Writer& w) {
                     w.String(9, "not a member");
                   })});
  // The array itself is complete with its one entry; only the list's claim of two is wrong.
  cases.push_back({"size beyond the array", RootWithPlayers(2, 1, [](nrbf::Writer& w) {
                     WritePlayer(w, 10, 11, "A", 2);
                   })});
  // The markers are UP 0, DOWN 1 and SAME 2: both neighbours of that range are refused.
  for (auto [what, marker] : {std::pair{"marker below UP", -1}, std::pair{"marker one past SAME", 3},
                              std::pair{"unknown marker", 7}}) {
    cases.push_back({what, RootWithPlayers(1, 1, [marker](nrbf::Writer& w) {
                       WritePlayer(w, 10, 11, "A", marker);
                     })});
  }
  // Nulls are accepted only past the list's size, as in the 40-slot test. Here the null sits in
  // slot 0, which the size covers.
  cases.push_back({"null inside the list's size", RootWithPlayers(1, 1, [](nrbf::Writer& w) { w.Null(); })});
  // One player plus three nulls makes four entries for two slots.
  cases.push_back({"null run past the array", RootWithPlayers(1, 2, [](nrbf::Writer& w) {
                     WritePlayer(w, 10, 11, "A", 2);
                     w.Nulls(3);
                   })});
  // The capacity is the largest Int32 value, while a single entry follows it.
  cases.push_back({"array longer than the file", RootWithPlayers(1, 0x7fffffff, [](nrbf::Writer& w) {
                     WritePlayer(w, 10, 11, "A", 2);
                   })});
  cases.push_back({"a league without members", RootWithPlayers(0, 0, [](nrbf::Writer&) {})});
  // The second slot refers back to player 10, so both slots resolve to one object.
  cases.push_back({"same member listed twice", RootWithPlayers(2, 2, [](nrbf::Writer& w) {
                     WritePlayer(w, 10, 11, "A", 2);
                     w.Reference(10);
                   })});
  // Name ids 11 and 13 differ, and so do the marker ids derived from them, leaving player id 10 as
  // the only collision.
  cases.push_back({"object defined twice", RootWithPlayers(2, 2, [](nrbf::Writer& w) {
                     WritePlayer(w, 10, 11, "A", 2);
                     WritePlayer(w, 10, 13, "B", 2);
                   })});
  // A string whose length prefix claims far more bytes than there are.
  auto one = [](nrbf::Writer& w) { WritePlayer(w, 10, 11, "A", 2); };
  std::string huge = RootWithPlayers(1, 1, one);
  // Inserting at size minus one puts the record just before the closing end record, which is a
  // single byte. The explicit length of 10 is needed because the literal contains zero bytes,
  // where a plain C string would stop.
  huge.insert(huge.size() - 1, std::string("\x06\x20\x00\x00\x00\xff\xff\xff\xff\x07", 10));
  cases.push_back({"string longer than the file", huge});
  // A record kind this graph never needs (a method call).
  std::string call = RootWithPlayers(1, 1, one);
  call.insert(call.size() - 1, std::string("\x15\x00\x00\x00\x00", 5));
  cases.push_back({"foreign record kind", call});
  cases.push_back({"empty input", ""});
  return cases;
}

TEST(LeagueFileReader, RejectsUnsafeOrInconsistentStreams) {
  for (const BadStream& bad : BadStreams()) {
    LeagueModeProgress progress;
    std::string error;
    EXPECT_FALSE(league_file::Decode(bad.bytes, progress, error)) << bad.what;
    EXPECT_FALSE(error.empty()) << bad.what;
  }
}

// Records a league never needs but the format allows, placed between the
// header and the league: the league must read unchanged, and a library id
// defined twice or metadata of an object never defined must still be caught
// however far back the first definition lies.
std::string PaddedFixture(const std::function<void(nrbf::Writer&)>& padding) {
  const std::string league = Fixture("midseason.prog");
  std::string records;
  nrbf::Writer w(records);
  padding(w);
  // A header record is one type byte and four Int32 fields, 1 + 4 * 4 = 17 bytes. Padding spliced
  // in at that offset leaves the header first and the league's own records intact.
  constexpr size_t kHeaderSize = 17;
  return league.substr(0, kHeaderSize) + records + league.substr(kHeaderSize);
}

TEST(LeagueFileReader, ReadsTheLeagueBehindThousandsOfForeignRecords) {
  const nrbf::MemberInfo x[] = {{"x", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0}};
  const std::string padded = PaddedFixture([&](nrbf::Writer& w) {
    // Library, class and object ids start at 1000, 100000 and 200000, so the three runs of 3000 do
    // not overlap one another.
    for (int i = 0; i < 3000; ++i) w.Library(1000 + i, "L");
    for (int i = 0; i < 3000; ++i) {
      w.SystemClassWithMembersAndTypes(100000 + i, "C", x);
      w.Int32(i);
    }
    for (int i = 0; i < 3000; ++i) {
      // Each record borrows the description of an earlier class. Since 7 and 3000 share no factor,
      // every class is used once but out of order: i = 1 picks 7, i = 428 picks 2996 and i = 429
      // wraps to 3.
      w.ClassWithId(200000 + i, 100000 + (i * 7) % 3000);
      w.Int32(i);
    }
  });
  LeagueModeProgress progress;
  std::string error;
  ASSERT_TRUE(league_file::Decode(padded, progress, error)) << error;
  EXPECT_EQ(league_file::Dump(progress), Fixture("midseason.txt"));

  const struct {
    const char* what;
    std::function<void(nrbf::Writer&)> padding;
  } bad[] = {
      {"library id defined twice", [](nrbf::Writer& w) {
         for (int i = 0; i < 3000; ++i) w.Library(1000 + i, "L");
         // Repeats the very first id after 2999 others have been defined.
         w.Library(1000, "again");
       }},
      {"metadata of an object never defined", [&](nrbf::Writer& w) {
         for (int i = 0; i < 3000; ++i) {
           w.SystemClassWithMembersAndTypes(100000 + i, "C", x);
           w.Int32(i);
         }
         // 99999 lies just below the first defined class id, so a lookup that settled for a near
         // neighbour would be caught. Library 999 in the next case does the same for ids starting
         // at 1000.
         w.ClassWithId(200000, 99999);
         w.Int32(0);
       }},
      {"class of a library never defined", [](nrbf::Writer& w) {
         const nrbf::MemberInfo none[] = {{"x", nrbf::BinaryType::Primitive, nrbf::PrimitiveType::Int32, {}, 0}};
         for (int i = 0; i < 3000; ++i) w.Library(1000 + i, "L");
         w.ClassWithMembersAndTypes(100000, "C", none, 999);
         w.Int32(0);
       }},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(league_file::Decode(PaddedFixture(c.padding), progress, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(LeagueFileReader, RejectsMatchesOfMembersOutsideTheStandings) {
  auto outsider = std::make_shared<LeagueModePlayer>("Outsider");
  LeagueModeProgress progress;
  progress.players = {std::make_shared<LeagueModePlayer>("A"), std::make_shared<LeagueModePlayer>("B")};
  // Agrees with the single round below, so the outsider is the only thing wrong with this league.
  progress.totalMatch = 1;
  progress.historyList = {{std::make_shared<MatchHistory>(0, progress.players[0], outsider)}};
  LeagueModeProgress loaded;
  std::string error;
  EXPECT_FALSE(league_file::Decode(league_file::Encode(progress), loaded, error));
  // Swapping in a listed member is the sole change, and the league then loads, which shows that
  // the outsider caused the refusal.
  progress.historyList[0][0]->p2 = progress.players[1];
  EXPECT_TRUE(league_file::Decode(league_file::Encode(progress), loaded, error)) << error;
}

}  // namespace
}  // namespace brawlnova
