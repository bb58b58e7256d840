#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies run
cmake --preset release >/dev/null
cmake --build build/release --target kolvarin -j"$(nproc)"
exec build/release/ui/kolvarin
