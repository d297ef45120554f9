#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libnlopt-cxx-dev clang libclang-rt-14-dev clang-format)
packages+=(chromium)  # headless browser: the flight report's rendering test
# The modules built for Windows, and wine to run the profile probe built so.
packages+=(g++-mingw-w64-x86-64 wine wine64)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm come with the machine or from Debian's packages.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
fi

# npm packages the build converts: the flight report's land outlines.
map="$(dirname "$0")/../tools/report/map"
if [ ! -f "$map/node_modules/world-atlas/land-110m.json" ]; then
  echo "Installing the npm packages of tools/report/map"
  (cd "$map" && npm ci --no-audit --no-fund)
fi
