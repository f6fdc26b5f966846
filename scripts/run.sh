#!/usr/bin/env bash
# Set up, build and start Morvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/app/morvane
