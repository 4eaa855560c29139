#!/usr/bin/env bash
# Runs the built game with the given options.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$here/build/bin/airfight" "$@"
