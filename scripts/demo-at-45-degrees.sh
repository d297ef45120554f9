#!/usr/bin/env bash
# Copies the examples into DIR/examples with every pitch programme of the
# demo's guidance ending at 45 degrees (each programme still starting where
# the one before ends): the poor first draft the tune measurements start from.
#
#   bash scripts/demo-at-45-degrees.sh DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work=${1:?usage: demo-at-45-degrees.sh DIR}
cp -r "$here/examples" "$work/examples"
sed -i -e 's/^20=pitch(85,40,100)/20=pitch(85,45,100)/' -e 's/^120=pitch(40,15,120)/120=pitch(45,45,120)/' \
  -e 's/^240=pitch(15,5,160)/240=pitch(45,45,160)/' -e 's/^400=pitch(5,0,200)/400=pitch(45,45,200)/' \
  "$work/examples/Config/Multistage/DemoGuidance.txt"
