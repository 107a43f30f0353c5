#!/usr/bin/env bash
# Lists how often each folder includes another (counted from the sources' #include lines) and
# fails when an include runs up the layers, so the picture in docs/structure.md stays true:
#
#   scripts/layers.sh [ROOT]            one row per layer -> layer arrow, then the verdict
#   scripts/layers.sh --folders [ROOT]  the same by folder (app/main_dialog, tests/app, ...)
#
# It also fails on a circle of folders (a includes b, b includes a), inside a layer too.
#
# From the bottom: the engine uses nothing of ours and no Qt; the platform core only the engine;
# the settings store the engine and the platform core; the command line those three and no Qt;
# platform/qt, res, controls and app only what lies below them. tests/, bench/ and fuzz/ sit on
# top and may use anything. "Qt" stands for any <Q...> header.
set -euo pipefail
by=layer
if [ "${1:-}" = --folders ]; then
  by=folder
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Source folders at the top level; a build tree (even one inside the checkout) holds generated
# copies of our includes and is left out.
folders=()
for dir in */; do
  dir=${dir%/}
  [ -e "$dir/CMakeCache.txt" ] || [ "$dir" = node_modules ] || folders+=("$dir")
done

find "${folders[@]}" -name node_modules -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) \
    -print | LC_ALL=C sort | xargs awk -v by="$by" '
# The layer a path belongs to: its top folder, with platform/qt apart from the platform core.
function layer(path) {
  if (path ~ /^platform\/qt\//) return "platform/qt"
  sub(/\/.*/, "", path)
  return path
}
function folder(path) {
  sub(/\/[^\/]*$/, "", path)
  return path
}
function node(path) { return by == "layer" ? layer(path) : folder(path) }

BEGIN {
  # What each layer may include besides itself; a layer not named here may include anything.
  allowed["engine"] = ""
  allowed["platform"] = "engine"
  allowed["settings"] = "engine platform"
  allowed["cli"] = "engine platform settings"
  allowed["platform/qt"] = "engine platform Qt"
  allowed["res"] = "engine platform platform/qt Qt"
  allowed["controls"] = "engine platform platform/qt res Qt"
  allowed["app"] = "engine platform platform/qt settings res controls Qt"
  bad = 0
}

# Our includes name a path from the repository root ("engine/colorizer.h"); one without a folder
# is a file beside the includer (a test helper, a .moc) and stays inside its folder.
/^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\/[^"]*"/ {
  target = $0
  sub(/^[^"]*"/, "", target)
  sub(/".*/, "", target)
  arrow(FILENAME, target, node(target), layer(target))
  next
}
/^[ \t]*#[ \t]*include[ \t]*<Q/ {
  arrow(FILENAME, "<Q...>", "Qt", "Qt")
}

function arrow(file, target, to, to_layer,    from, from_layer, list) {
  from = node(file)
  from_layer = layer(file)
  if (from != to) count[from " -> " to]++
  if (to != "Qt" && folder(file) != folder(target) && !((folder(file), folder(target)) in used)) {
    used[folder(file), folder(target)] = 1
    uses[folder(file)] = uses[folder(file)] " " folder(target)
  }
  if (from_layer == to_layer || !(from_layer in allowed)) return
  list = " " allowed[from_layer] " "
  if (index(list, " " to_layer " ") == 0) {
    printf "up the layers: %s:%d includes %s (%s may use: %s)\n", file, FNR, target, from_layer,
           allowed[from_layer] == "" ? "nothing outside itself" : allowed[from_layer] > "/dev/stderr"
    bad = 1
  }
}

# Walks the folders a folder uses, depth first; meeting a folder still on the walk is a circle.
function walk(f,    targets, k, i, t) {
  state[f] = "on the walk"
  k = split(uses[f], targets, " ")
  for (i = 1; i <= k; i++) {
    t = targets[i]
    if (state[t] == "on the walk") {
      printf "a circle of folders: %s includes %s, which leads back to it\n", f, t > "/dev/stderr"
      bad = 1
    } else if (state[t] == "") {
      walk(t)
    }
  }
  state[f] = "done"
}

END {
  for (f in uses) if (state[f] == "") walk(f)
  n = 0
  for (a in count) rows[++n] = a
  # Insertion sort keeps the table in a stable order without gawk extensions.
  for (i = 2; i <= n; i++) {
    v = rows[i]
    for (j = i - 1; j >= 1 && rows[j] > v; j--) rows[j + 1] = rows[j]
    rows[j + 1] = v
  }
  for (i = 1; i <= n; i++) printf "%-40s %5d\n", rows[i], count[rows[i]]
  if (bad) {
    print "FAIL: an include runs up the layers or closes a circle" > "/dev/stderr"
    exit 1
  }
  print "layers hold: no include runs up, no circle of folders"
}' || exit 1
