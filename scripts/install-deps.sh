#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: the ones named as arguments,
# or without arguments every package of scripts/packages.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($#)); then
  wanted=("$@")
else
  wanted=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    wanted+=("$pkg")
  done < "$here/packages.txt"
fi
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The script packages of the page tests (tests/package.json, pinned by its lock file). Without
# npm, or when the install fails, the browser tests skip themselves.
tests_dir="$here/../tests"
if ((!$#)) && command -v npm >/dev/null 2>&1 && [[ -f "$tests_dir/package-lock.json" ]]; then
  if [[ ! -f "$tests_dir/node_modules/.package-lock.json" \
        || "$tests_dir/package-lock.json" -nt "$tests_dir/node_modules/.package-lock.json" ]]; then
    npm ci --prefix "$tests_dir" --no-audit --no-fund --loglevel=error \
      || echo "install-deps.sh: the npm packages of tests/ are not installed" >&2
  fi
fi
