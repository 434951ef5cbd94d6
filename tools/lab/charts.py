"""Draws the balance lab's charts from its CSV files and writes report.html beside them.

usage: charts.py DIR   (DIR holds what brawlnova-lab --out DIR wrote, and lab.txt, its printed output)
"""
import csv
import html
import sys
from collections import OrderedDict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def rows(path):
    if not path.exists():
        return []
    with path.open(newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def win_matrix(folder):
    cells = rows(folder / "matrix.csv")
    if not cells:
        return None
    order = OrderedDict()
    for c in cells:
        order.setdefault(int(c["row_fighter"]), c["row_name"])
    index = {f: i for i, f in enumerate(order)}
    n = len(order)
    grid = [[float("nan")] * n for _ in range(n)]
    for c in cells:
        grid[index[int(c["row_fighter"])]][index[int(c["column_fighter"])]] = 100 * float(c["win_rate"])
    fig, ax = plt.subplots(figsize=(1.0 + 0.62 * n, 0.8 + 0.55 * n))
    image = ax.imshow(grid, cmap="RdYlGn", vmin=0, vmax=100)
    names = list(order.values())
    ax.set_xticks(range(n), names, rotation=60, ha="right", fontsize=8)
    ax.set_yticks(range(n), names, fontsize=8)
    ax.set_xlabel("Normal computer's fighter")
    ax.set_ylabel("mixed bot's fighter (upgrade level 0)")
    for r in range(n):
        for c in range(n):
            ax.text(c, r, f"{grid[r][c]:.0f}", ha="center", va="center", fontsize=7)
    fig.colorbar(image, ax=ax, label="mixed bot's wins (%)")
    ax.set_title(f"Win rate, {cells[0]['fights']} fights a cell")
    fig.tight_layout()
    name = "winrate_matrix.png"
    fig.savefig(folder / name, dpi=110)
    plt.close(fig)
    return name


def move_usage(folder):
    moves = rows(folder / "targets_moves.csv")
    starts, hits = OrderedDict(), OrderedDict()
    for m in moves:
        if not m["series"].startswith("mixed"):
            continue
        starts[m["move"]] = starts.get(m["move"], 0) + int(m["starts"])
        hits[m["move"]] = hits.get(m["move"], 0) + int(m["hits"])
    if not starts:
        return None
    names = list(starts)
    total = sum(hits.values()) or 1
    fig, ax = plt.subplots(figsize=(8, 4))
    xs = range(len(names))
    ax.bar([x - 0.2 for x in xs], [starts[n] for n in names], 0.4, label="started")
    ax.bar([x + 0.2 for x in xs], [hits[n] for n in names], 0.4, label="landed")
    for x, n in zip(xs, names):
        ax.text(x + 0.2, hits[n], f"{100 * hits[n] / total:.0f} %", ha="center", va="bottom", fontsize=8)
    ax.set_xticks(list(xs), names, rotation=20, ha="right")
    ax.set_ylabel("moves")
    ax.set_title("The mixed bot's moves (share of its hits above the bars; 5 % is the floor)")
    ax.legend()
    fig.tight_layout()
    name = "move_usage.png"
    fig.savefig(folder / name, dpi=110)
    plt.close(fig)
    return name


def fight_length(folder):
    lengths = rows(folder / "targets_lengths.csv") + rows(folder / "lengths.csv")
    groups = OrderedDict([("mixed bot", []), ("single-move bots", []), ("computer vs computer", [])])
    for r in lengths:
        s = r["series"]
        key = "mixed bot" if s.startswith("mixed") else "single-move bots" if s.startswith("only") else (
            "computer vs computer" if "computer vs" in s else None)
        if key:
            groups[key].append(float(r["seconds"]))
    groups = OrderedDict((k, v) for k, v in groups.items() if v)
    if not groups:
        return None
    fig, ax = plt.subplots(figsize=(8, 4))
    top = max(max(v) for v in groups.values())
    bins = [i * 5 for i in range(int(top // 5) + 2)]
    for label, values in groups.items():
        values.sort()
        median = values[len(values) // 2]
        ax.hist(values, bins=bins, alpha=0.5, density=True, label=f"{label} (median {median:.0f} s)")
    ax.axvspan(25, 60, color="grey", alpha=0.12, label="target for the median: 25-60 s")
    ax.set_xlabel("fight length (s of game time)")
    ax.set_ylabel("share of fights")
    ax.set_title("Fight length")
    ax.legend(fontsize=8)
    fig.tight_layout()
    name = "fight_length.png"
    fig.savefig(folder / name, dpi=110)
    plt.close(fig)
    return name


def target_win_rates(folder):
    series = [r for r in rows(folder / "targets_winrates.csv")]
    if not series:
        return None
    fig, ax = plt.subplots(figsize=(8, 0.8 + 0.38 * len(series)))
    ys = range(len(series))
    rates = [100 * float(r["p1_win_rate"]) for r in series]
    low = [r - 100 * float(s["band_low"]) for r, s in zip(rates, series)]
    high = [100 * float(s["band_high"]) - r for r, s in zip(rates, series)]
    ax.barh(list(ys), rates, xerr=[low, high], color="#4c72b0", capsize=3)
    ax.set_yticks(list(ys), [r["series"] for r in series], fontsize=8)
    ax.invert_yaxis()
    ax.set_xlim(0, 100)
    ax.set_xlabel("player 1's wins (%), with the 95 % band")
    ax.set_title(f"The targets' series, {series[0]['fights']} fights each")
    fig.tight_layout()
    name = "target_winrates.png"
    fig.savefig(folder / name, dpi=110)
    plt.close(fig)
    return name


def main():
    folder = Path(sys.argv[1])
    charts = [c for c in (win_matrix(folder), target_win_rates(folder), move_usage(folder), fight_length(folder)) if c]
    printed = (folder / "lab.txt").read_text(encoding="utf-8") if (folder / "lab.txt").exists() else ""
    targets = printed[printed.rfind("Targets\n"):] if "Targets\n" in printed else ""
    economy = ""
    if "Persona with" in printed:
        start = printed.find("Persona with")
        end = printed.find("Targets\n", start)
        economy = printed[start:end if end >= 0 else None]
    parts = ["<!doctype html><meta charset='utf-8'><title>Brawlnova balance lab</title>",
             "<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto}"
             "pre{background:#f4f4f4;padding:1em;overflow-x:auto}</style>",
             "<h1>Brawlnova balance lab</h1>"]
    if targets:
        parts += ["<h2>Targets</h2>", f"<pre>{html.escape(targets)}</pre>"]
    for c in charts:
        parts.append(f"<p><img src='{c}' alt='{c}'></p>")
    if economy:
        parts += ["<h2>Economy</h2>", f"<pre>{html.escape(economy)}</pre>"]
    parts.append("<p>Tables as CSV: matrix.csv, winrates.csv, moves.csv, lengths.csv, targets_*.csv, "
                 "economy*.csv; the whole printed output in lab.txt.</p>")
    (folder / "report.html").write_text("\n".join(parts) + "\n", encoding="utf-8")
    print(f"report: {folder / 'report.html'} with {', '.join(charts)}")


if __name__ == "__main__":
    main()
