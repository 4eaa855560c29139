#!/usr/bin/env bash
# Installs what the project needs and is missing; does nothing when all is there.
# Safe to run any number of times.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf 'setup: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

command -v dpkg-query >/dev/null 2>&1 || die "this script installs Debian packages; on another system install the packages listed in tools/packages.txt by hand"

missing=()
while read -r pkg; do
  pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
  [ -n "$pkg" ] || continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < "$here/tools/packages.txt"

if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || die "need root or sudo to install: ${missing[*]}"
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/airfight-apt.log 2>&1; then
    say "apt-get install failed; refreshing the package lists and trying once more"
    $sudo apt-get update -q >>/tmp/airfight-apt.log 2>&1 || die "apt-get update failed (see /tmp/airfight-apt.log)"
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >>/tmp/airfight-apt.log 2>&1 \
      || die "could not install ${missing[*]} (see /tmp/airfight-apt.log)"
  fi
  say "installed ${#missing[@]} package(s)"
fi

# Some Node builds carry npm, Debian's keeps it in a package of its own.
if ! command -v npm >/dev/null 2>&1 && [ -f "$here/server/match/package-lock.json" ]; then
  say "installing npm"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends npm >>/tmp/airfight-apt.log 2>&1 \
    || die "could not install npm (see /tmp/airfight-apt.log)"
fi

# Node packages of the match server, from its lock file.
if [ -f "$here/server/match/package-lock.json" ]; then
  if [ ! -d "$here/server/match/node_modules" ] || [ "$here/server/match/package-lock.json" -nt "$here/server/match/node_modules/.package-lock.json" ]; then
    command -v npm >/dev/null 2>&1 || die "npm is needed for the match server (install Debian's nodejs and npm)"
    say "installing the match server's Node packages (npm ci)"
    (cd "$here/server/match" && npm ci --no-audit --no-fund --loglevel=error) || die "npm ci failed in server/match"
  fi
fi
