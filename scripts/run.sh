#!/usr/bin/env bash
# Set up, build and start Morvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF
cmake --build build/release -j "$(nproc)"
if [ -x build/release/app/morvane ]; then
  exec build/release/app/morvane
else
  echo "Built the libraries; the main window does not exist yet, so there is no program to start."
fi
