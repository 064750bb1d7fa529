#!/usr/bin/env bash
# Formats the C++ sources with the repository's .clang-format, or checks that they are formatted.
#   scripts/format.sh           rewrite every C++ file of src, tests, bench, fuzz and tools in place
#   scripts/format.sh --check   list the files that differ and exit 1 (run by ./test through CTest)
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
if [[ "${1:-}" == "--check" ]]; then
  bad=()
  for f in "${files[@]}"; do
    "$fmt" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if ((${#bad[@]})); then
    printf 'not formatted (run scripts/format.sh): %s\n' "${bad[@]}"
    exit 1
  fi
  echo "formatted: ${#files[@]} files"
else
  "$fmt" -i "${files[@]}"
fi
