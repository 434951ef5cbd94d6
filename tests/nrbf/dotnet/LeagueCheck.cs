// Reads and writes league progress files with .NET's own BinaryFormatter, to
// check the game's writer and reader against it. Compiled as Brawlnova.exe so
// the classes live in the library the game's files name.
//   dump FILE          print the league as the fixtures' .txt dumps do
//   rewrite IN OUT     read IN and write it again with BinaryFormatter
//   bench FILE N       time N in-memory saves and loads of FILE's league
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class LeagueMode {
  public enum MatchStatus { UP = 0, DOWN = 1, SAME = 2 }

  [Serializable]
  public class LeagueModePlayer {
    public string playerName;
    public bool isPlayer;
    public int previousPosition;
    public int totalWin;
    public int totalLose;
    public MatchStatus matchStatus;
    [NonSerialized] public List<LeagueModePlayer> foughtOpponents = new List<LeagueModePlayer>();
  }

  [Serializable]
  public class MatchHistory {
    public int number;
    public LeagueModePlayer p1;
    public LeagueModePlayer p2;
    public LeagueModePlayer winner;
    public LeagueModePlayer loser;
  }

  [Serializable]
  public class LeagueModeProgress {
    public int matchNo;
    public int totalMatch;
    public bool startLeague;
    public bool recievedReward;
    public List<List<MatchHistory>> historyList;
    public List<LeagueModePlayer> players;
  }
}

public static class LeagueCheck {
  static LeagueMode.LeagueModeProgress Load(Stream stream) {
    return (LeagueMode.LeagueModeProgress)new BinaryFormatter().Deserialize(stream);
  }

  static int IndexOf(List<LeagueMode.LeagueModePlayer> players, LeagueMode.LeagueModePlayer p) {
    for (int i = 0; i < players.Count; i++) if (object.ReferenceEquals(players[i], p)) return i;
    return -1;
  }

  static string Name(LeagueMode.LeagueModePlayer p) { return p == null ? "-" : p.playerName; }

  static string Dump(LeagueMode.LeagueModeProgress g) {
    var s = new StringBuilder();
    s.Append("matchNo=" + g.matchNo + " totalMatch=" + g.totalMatch + " startLeague=" + g.startLeague +
             " recievedReward=" + g.recievedReward + "\n");
    foreach (var p in g.players)
      s.Append("player " + p.playerName + "|" + p.isPlayer + "|" + p.previousPosition + "|" + p.totalWin + "|" +
               p.totalLose + "|" + (int)p.matchStatus + "\n");
    foreach (var round in g.historyList)
      foreach (var m in round)
        s.Append("match " + m.number + " " + Name(m.p1) + " vs " + Name(m.p2) + " winner=" + Name(m.winner) +
                 " loser=" + Name(m.loser) + " p1idx=" + IndexOf(g.players, m.p1) + " p2idx=" +
                 IndexOf(g.players, m.p2) + "\n");
    return s.ToString();
  }

  public static int Main(string[] args) {
    var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
    try {
      if (args.Length == 2 && args[0] == "dump") {
        using (var file = File.OpenRead(args[1])) output.Write(Dump(Load(file)));
      } else if (args.Length == 3 && args[0] == "rewrite") {
        LeagueMode.LeagueModeProgress league;
        using (var file = File.OpenRead(args[1])) league = Load(file);
        using (var file = File.Create(args[2])) new BinaryFormatter().Serialize(file, league);
      } else if (args.Length == 3 && args[0] == "bench") {
        LeagueMode.LeagueModeProgress league;
        using (var file = File.OpenRead(args[1])) league = Load(file);
        int n = int.Parse(args[2]);
        var formatter = new BinaryFormatter();
        var buffer = new MemoryStream();
        for (int i = 0; i < 200; i++) {  // warm-up
          buffer.SetLength(0);
          formatter.Serialize(buffer, league);
          buffer.Position = 0;
          formatter.Deserialize(buffer);
        }
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) {
          buffer.SetLength(0);
          formatter.Serialize(buffer, league);
        }
        double save = clock.Elapsed.TotalMilliseconds * 1000.0 / n;
        byte[] bytes = buffer.ToArray();
        clock.Restart();
        for (int i = 0; i < n; i++) formatter.Deserialize(new MemoryStream(bytes, false));
        double load = clock.Elapsed.TotalMilliseconds * 1000.0 / n;
        output.Write("encode_us=" + save.ToString(System.Globalization.CultureInfo.InvariantCulture) +
                     " decode_us=" + load.ToString(System.Globalization.CultureInfo.InvariantCulture) + "\n");
      } else {
        Console.Error.WriteLine("usage: dump FILE | rewrite IN OUT | bench FILE N");
        return 2;
      }
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    } finally {
      output.Flush();
    }
    return 0;
  }
}
