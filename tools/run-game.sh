#!/usr/bin/env bash
# Runs the built game. Unless --offline is given, the reference game server is
# started first on a free loopback port, with its records in the user's data
# folder, and the game is pointed at it; the server stops when the game ends.
# The match server of the online operations (Node) starts beside it when Node
# and its packages are there; without it the online operations find no match.
# AIRFIGHT_MATCH_REDIS=redis://HOST:PORT makes it one process of a pool whose
# queue and matches live in that Redis (start more with the same address).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$here/build/bin"

offline=0
for a in "$@"; do [ "$a" = "--offline" ] && offline=1; done
if [ "$offline" = 1 ]; then
  exec "$bin/airfight" "$@"
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/airfight"
mkdir -p "$data/server"
log="$data/server/server.log"
fifo="$(mktemp -u)"
mkfifo "$fifo"
"$bin/airfight-server" --port 0 --db "$data/server/game.db" >"$fifo" 2>"$log" &
server=$!
match=""
mfifo=""
cleanup() {
  kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"
  if [ -n "$match" ]; then kill "$match" 2>/dev/null || true; wait "$match" 2>/dev/null || true; fi
  [ -z "$mfifo" ] || rm -f "$mfifo"
}
trap cleanup EXIT INT TERM

# Keep the reading end open for the server's whole life, so a late line on its
# standard output never meets a closed pipe.
exec 3<"$fifo"
port=""
if read -r -t 10 -u 3 line; then
  port="${line##*:}"
fi
if ! [[ "$port" =~ ^[0-9]+$ ]]; then
  echo "play: the game server did not start (see $log); running offline" >&2
  "$bin/airfight" --offline "$@"
  exit $?
fi
echo "play: game server on 127.0.0.1:$port (log: $log)" >&2

matchset=()
if command -v node >/dev/null 2>&1 && [ -d "$here/server/match/node_modules/socket.io" ]; then
  mlog="$data/server/match.log"
  mfifo="$(mktemp -u)"
  mkfifo "$mfifo"
  pool=()
  [ -z "${AIRFIGHT_MATCH_REDIS:-}" ] || pool=(--redis "$AIRFIGHT_MATCH_REDIS")
  node "$here/server/match/server.js" --port 0 "${pool[@]}" >"$mfifo" 2>"$mlog" &
  match=$!
  exec 4<"$mfifo"
  mport=""
  if read -r -t 10 -u 4 line; then mport="${line##*:}"; fi
  if [[ "$mport" =~ ^[0-9]+$ ]]; then
    echo "play: match server on 127.0.0.1:$mport (log: $mlog)" >&2
    matchset=(--set "RealtimeManager.ServerAddress=127.0.0.1:$mport")
  else
    echo "play: the match server did not start (see $mlog); online operations find no match" >&2
  fi
else
  echo "play: no Node or no match server packages (run tools/setup.sh); online operations find no match" >&2
fi
"$bin/airfight" --set "AppStore.ServerPort=$port" --set "AppStore.IpAddress=127.0.0.1" "${matchset[@]}" "$@"
