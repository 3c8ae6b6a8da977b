# Sourced by the packaging tests: their folder, the release's version, fail(), which counts a failed
# check and lets the test go on to its next one, and finish, the test's last line.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
version=$(head -n1 "${here}/../../VERSION")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# PASS and what passed, or exit 1 when any check failed.
finish() { [[ $failures -eq 0 ]] && echo "PASS: $1" || exit 1; }

# A folder argument, made absolute.
absolute_folder() { (cd "$1" && pwd); }
