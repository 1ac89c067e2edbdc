#!/usr/bin/env bash
# Runs the X presentation tests in a private X server with the shared-memory extension, then
# in one without it, where the programs present another way.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../e2e/lib.sh
. "$here/../../e2e/lib.sh"
tests=$1
status=0
for args in "" "-extension MIT-SHM"; do
    echo "== Xvfb ${args:-(with MIT-SHM)}"
    E2E_XVFB_ARGS=$args e2e_start || exit 1
    "$tests" || status=1
    e2e_stop
done
exit $status
