#!/usr/bin/env bash
# The family in a real workstation without a screen: a throw-away home with the bundles in its
# .vst3 folder, the workstation's scanner on each, then a headless session that plays a tone
# through every device, turns a parameter, and saves and reloads the project.
# Usage: workstation_test.sh <bundle folder> <scanner> <lua tool> <session script>
set -euo pipefail
bundles=$1 scanner=$2 lua=$3 script=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
mkdir -p "$home/.vst3"
cp -r "$bundles"/*.vst3 "$home/.vst3/"
count=$(ls -d "$home"/.vst3/*.vst3 | wc -l)
# The scanner takes a cache older than its bundle's files for stale: give the copy a second.
sleep 1.2
export LD_LIBRARY_PATH=$(dirname "$scanner")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
for bundle in "$home"/.vst3/*.vst3; do
  found=$("$scanner" -f "$bundle" 2>&1 || true)
  if ! grep -q "Found Plugin" <<<"$found"; then
    echo "FAIL the scanner finds nothing in $(basename "$bundle")"
    exit 1
  fi
done
unset LD_LIBRARY_PATH
log=$home/session.log
QM_SESSION_FOLDER=$home/session timeout 600 "$lua" "$script" >"$log" 2>&1 || true
grep -v -e WARNING -e "call slot" -e "call-slot" "$log" || true
if grep -q FAIL "$log"; then exit 1; fi
grep -q "^found $count\$" "$log" || { echo "FAIL not all $count devices found"; exit 1; }
grep -q "^reloaded $count\$" "$log" || { echo "FAIL not all $count devices reloaded intact"; exit 1; }
