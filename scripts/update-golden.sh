#!/usr/bin/env bash
# Rewrites tools/testdata/DemoFlight.golden from the demo flight as this
# tree flies it, after a deliberate change of trajectory, and prints what
# moved. Commit the file with the change and say in the commit why the
# flight changed (CONTRIBUTING.md).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build --preset ci --target padsim tools_tests
PADSIM_UPDATE_GOLDEN=1 build/bin/tools_tests --gtest_filter='GoldenFlight.TheDemoFlightIsAsTheGoldenFileHasIt' |
  sed -n '/^rewrote /,/^commit it/p'
echo "new digest: $(tail -1 tools/testdata/DemoFlight.golden | awk '{print $2}')"
git --no-pager diff --stat -- tools/testdata/DemoFlight.golden
