#!/usr/bin/env bash
# Runs the built game. Unless --offline is given, the reference game server is
# started first on a free loopback port, with its records in the user's data
# folder, and the game is pointed at it; the server stops when the game ends.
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
cleanup() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"; }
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
"$bin/airfight" --set "AppStore.ServerPort=$port" --set "AppStore.IpAddress=127.0.0.1" "$@"
