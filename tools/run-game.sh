#!/usr/bin/env bash
# Runs the built game. Unless --offline is given, the reference game server is
# started first on a free loopback port, with its records in the user's data
# folder, and the game is pointed at it; the server stops when the game ends.
# The match server of the online operations (Node) starts beside it when Node
# and its packages are there; without it the online operations find no match.
#
# A second game started while the first runs (another window, another --root)
# finds the servers the first one started (their ports are in the data folder's
# server/running) and joins them, so both players meet in the same matches; the
# servers stop once the game that started them and every game that joined them
# have ended.
#
# AIRFIGHT_GAME_SERVER=HOST:PORT and AIRFIGHT_MATCH_SERVER=HOST:PORT point the
# game at servers started elsewhere (another machine) instead.
# AIRFIGHT_MATCH_REDIS=redis://HOST:PORT makes the match server one process of a
# pool whose queue and matches live in that Redis (start more with the same address).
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
running="$data/server/running"
server=""
match=""
fifo=""
mfifo=""
users="$running.users"
# The game that started the servers keeps them up, once it has ended, until every game that joined
# them has ended too (an interrupt stops them at once).
wait_for_users() {
  [ -n "$server" ] && [ -f "$users" ] || return 0
  local pid
  while read -r pid; do
    if kill -0 "$pid" 2>/dev/null; then
      echo "play: keeping the servers up until the other game (pid $pid) ends" >&2
      while kill -0 "$pid" 2>/dev/null; do sleep 1; done
    fi
  done <"$users"
}
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  if [ -n "$match" ]; then kill "$match" 2>/dev/null || true; wait "$match" 2>/dev/null || true; fi
  [ -z "$fifo" ] || rm -f "$fifo"
  [ -z "$mfifo" ] || rm -f "$mfifo"
  # Only the game that started the servers takes their note away.
  if [ -n "$server" ] && [ -f "$running" ] && [ "$(cut -d' ' -f1 "$running" 2>/dev/null)" = "$server" ]; then
    rm -f "$running" "$users"
  fi
}
trap cleanup EXIT
trap 'trap - EXIT; cleanup; exit 130' INT TERM

answers() { (exec 9<>"/dev/tcp/$1/$2") 2>/dev/null; }

host="127.0.0.1"
port=""
maddr=""
if [ -n "${AIRFIGHT_GAME_SERVER:-}" ]; then
  host="${AIRFIGHT_GAME_SERVER%:*}"
  port="${AIRFIGHT_GAME_SERVER##*:}"
  maddr="${AIRFIGHT_MATCH_SERVER:-}"
  echo "play: game server $host:$port${maddr:+, match server $maddr} (given)" >&2
elif [ -f "$running" ]; then
  # "GAME_PID GAME_PORT MATCH_PID MATCH_PORT" of the servers another game started.
  read -r gpid gport mpid mport <"$running" || true
  if [ -n "${gpid:-}" ] && kill -0 "$gpid" 2>/dev/null && answers 127.0.0.1 "$gport"; then
    port="$gport"
    echo "$$" >>"$users"
    echo "play: joining the game server of the game already running, 127.0.0.1:$port" >&2
    if [ -n "${mpid:-}" ] && [ "$mpid" != "-" ] && kill -0 "$mpid" 2>/dev/null && answers 127.0.0.1 "$mport"; then
      maddr="127.0.0.1:$mport"
      echo "play: and its match server, $maddr" >&2
    fi
  fi
fi

if [ -z "$port" ]; then
  log="$data/server/server.log"
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  "$bin/airfight-server" --port 0 --db "$data/server/game.db" >"$fifo" 2>"$log" &
  server=$!
  # Keep the reading end open for the server's whole life, so a late line on its
  # standard output never meets a closed pipe.
  exec 3<"$fifo"
  if read -r -t 10 -u 3 line; then
    port="${line##*:}"
  fi
  if ! [[ "$port" =~ ^[0-9]+$ ]]; then
    echo "play: the game server did not start (see $log); running offline" >&2
    "$bin/airfight" --offline "$@"
    exit $?
  fi
  echo "play: game server on 127.0.0.1:$port (log: $log)" >&2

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
      maddr="127.0.0.1:$mport"
      echo "play: match server on $maddr (log: $mlog)" >&2
    else
      echo "play: the match server did not start (see $mlog); online operations find no match" >&2
    fi
  else
    echo "play: no Node or no match server packages (run tools/setup.sh); online operations find no match" >&2
  fi
  note="$(mktemp "$data/server/running.XXXXXX")"
  echo "$server $port ${match:--} ${maddr##*:}" >"$note"
  mv -f "$note" "$running"
fi

matchset=()
[ -z "$maddr" ] || matchset=(--set "RealtimeManager.ServerAddress=$maddr")
status=0
"$bin/airfight" --set "AppStore.ServerPort=$port" --set "AppStore.IpAddress=$host" "${matchset[@]}" "$@" || status=$?
wait_for_users
exit "$status"
