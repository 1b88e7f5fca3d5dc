#!/usr/bin/env bash
# Rewrites the golden outputs (tests/golden/*/expected and tests/cli/golden) from the
# current build, for a change that is meant to alter them; then shows what changed.
# Review that diff as part of the change: a golden copy is never updated silently.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build >/dev/null
ZANTH_REGENERATE_GOLDEN=1 build/tests/cli/golden_outputs_test
ZANTH_REGENERATE_GOLDEN=1 build/tests/cli/zanth_run_test --gtest_filter='*TheWholeLogOfAShortTrajectory*'
git status --short -- tests/golden tests/cli/golden
