#!/usr/bin/env bash
# Builds everything and runs every test (warnings are errors), in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
