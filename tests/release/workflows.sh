# The forge's workflows, which cannot run here: each file in
# .github/workflows passes action-validator (the workflow schema, pinned in
# tests/workflows/package-lock.json), and they do what docs/releasing.md
# says: ci.yml runs the test suite on every push and pull request in a
# Debian 12 container; release.yml runs `make release` on a v* tag and
# attaches release/kelda-<version>/'s files.
#
#   bash workflows.sh SOURCE_DIR
set -euo pipefail
SOURCE=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
LINT="$SOURCE/tests/workflows/node_modules/.bin/action-validator"
[ -x "$LINT" ] || fail "action-validator is not installed: make setup-workflow-lint"
W="$SOURCE/.github/workflows"
for f in "$W"/*.yml; do
  report=$("$LINT" "$f" 2>&1) || { echo "$report"; fail "$(basename "$f") is not a valid workflow"; }
done
has() { grep -qE "$2" "$W/$1" || fail "$1 does not have $2"; }
has ci.yml '^  push:'
has ci.yml '^  pull_request:'
has ci.yml 'container: debian:12'
has ci.yml 'run: bash \.ci/run'
has release.yml '^      - "v\*"'
has release.yml 'container: debian:12'
has release.yml 'run: make release'
has release.yml 'release/kelda-"\$version"/\*'
echo "PASS"
