#!/usr/bin/env bash
# Keeps test output out of the source tree: `make test` notes what git shows
# as changed or new before it starts (`before FILE`) and fails at its end if
# anything more shows (`after FILE`), naming it. Outside a git checkout (a
# source tarball) there is nothing to compare, and both steps say so.
#
#   bash tools/clean_tree.sh before|after FILE
set -euo pipefail
cd "$(dirname "$0")/.."
step=$1
notes=$2
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "Not a git checkout: the source tree is not watched for test output"
  exit 0
fi
# Untracked files are listed one by one, not as their folder.
status() { git status --porcelain --untracked-files=all | LC_ALL=C sort; }
case $step in
  before)
    mkdir -p "$(dirname "$notes")"
    status >"$notes" ;;
  after)
    [ -f "$notes" ] || { echo "clean_tree.sh: no notes at $notes (run 'before' first)" >&2; exit 2; }
    made=$(status | LC_ALL=C comm -13 "$notes" -)
    if [ -n "$made" ]; then
      echo "The tests left these in the source tree (they belong in a build or temporary folder):" >&2
      echo "$made" >&2
      exit 1
    fi
    echo "The source tree is as the tests found it" ;;
  *) echo "usage: clean_tree.sh before|after FILE" >&2; exit 2 ;;
esac
