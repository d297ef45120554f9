#!/usr/bin/env bash
# Checks every tracked C++ source against .clang-format without changing it,
# and lists the files that a reformat would change (exit 1 when there are
# any). scripts/format-check.sh --fix reformats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "format-check: $format not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi

differ=()
while IFS= read -r -d '' file; do
  if [ "$fix" = 1 ]; then
    "$format" -i "$file"
  elif ! "$format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done < <(git ls-files -z '*.cpp' '*.h')

if [ ${#differ[@]} -gt 0 ]; then
  echo "format-check: ${#differ[@]} files differ from .clang-format (scripts/format-check.sh --fix reformats them):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
