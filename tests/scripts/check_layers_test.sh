#!/usr/bin/env bash
# scripts/check-layers on small trees of one include each: an include from a layer above (or into another backend)
# must fail with the file, the line and the include named; the includes a layer may use must pass.
# Usage: check_layers_test.sh CHECK_LAYERS
set -uo pipefail
check="$1"
root=$(mktemp -d "${TMPDIR:-/tmp}/kalimor-layers-XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT

# file | the include it holds | pass or fail
cases=(
  "engine/core/Clock.h|game/ui/UIManager.h|fail"
  "engine/ui/Text.cpp|tools/ToolsTypes.h|fail"
  "engine/core/Engine.cpp|engine/backend/headless/ManualClock.h|fail"
  "engine/backend/sdl/Window.cpp|engine/backend/headless/ManualClock.h|fail"
  "engine/backend/headless/ScriptedInput.h|tools/events/FrameClock.h|fail"
  "tools/events/EventManagerTools.cpp|services/PlatformServices.h|fail"
  "services/ServiceSettings.cpp|tools/ToolsTypes.h|fail"
  "services/ServiceSettings.cpp|game/GameServices.h|fail"
  "game/ui/UIManager.cpp|app/runtime/Runtime.h|fail"
  "game/puzzle/Level.cpp|engine/backend/headless/HeadlessBackend.h|fail"
  "engine/core/Engine.cpp|engine/backend/Renderer.h|pass"
  "engine/backend/headless/RecordingRenderer.cpp|engine/backend/headless/RecordingRenderer.h|pass"
  "engine/backend/headless/RecordingRenderer.cpp|engine/ui/DrawOrder.h|pass"
  "tools/events/EventManagerTools.cpp|engine/core/Engine.h|pass"
  "game/ui/UIManager.cpp|tools/routines/IEnumeratorTools.h|pass"
  "game/ui/UIManager.cpp|services/PlatformServices.h|pass"
  "app/runtime/Runtime.cpp|engine/backend/headless/HeadlessBackend.h|pass"
  "tests/app/runtime/round_test.cpp|app/runtime/Runtime.h|pass"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  tree="$root/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n// line 2\n#include "%s"\n' "$include" >"$tree/$file"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [[ "$expected" == fail ]]; then
    if ((status == 0)); then
      echo "FAIL: $file including \"$include\" was let through" >&2
      failures=$((failures + 1))
    elif [[ "$output" != *"$file:3: includes \"$include\""* ]]; then
      echo "FAIL: $file including \"$include\" was refused without naming the file, line and include: $output" >&2
      failures=$((failures + 1))
    fi
  elif ((status != 0)); then
    echo "FAIL: $file including \"$include\" was refused: $output" >&2
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then exit 1; fi
echo "check-layers: ${#cases[@]} cases as expected"
