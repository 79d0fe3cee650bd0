#!/usr/bin/env bash
# Copies the acceptance cases (one folder per case: print.prn, master.csv, case.json,
# expected_outcome.json, expected/, ...) into tests/fixtures/acceptance, where
# acceptance/tst_acceptance runs them. The notes a case carries for its readers stay with the
# source: only what the run uses is copied.
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-../shared/acceptance}
dst=tests/fixtures/acceptance
rm -rf "$dst"
mkdir -p "$dst"
for dir in "$src"/*/*/; do
  rel=${dir#"$src"/}
  # The worked examples keep their number and report; their folder says what they are to us.
  rel=${rel//_spec_example/_worked_example}
  mkdir -p "$dst/$rel"
  (cd "$dir" && find . -type f ! -name case.json -print0 | cpio -0pdm --quiet "$OLDPWD/$dst/$rel")
  python3 - "$dir/case.json" "$dst/$rel/case.json" <<'PY'
import json, sys
keep = {"name", "prefix", "menu_path", "menu", "command", "menu_hidden", "input_name",
        "input_in_outfolder", "layout_files", "firm_name", "layout_loader", "layout_loaders",
        "setup", "harness_only", "properties", "run_date_placeholder", "date_token",
        "contname_txt", "no_handler", "entry"}
case = json.load(open(sys.argv[1]))
if "name" in case:
    case["name"] = case["name"].replace("_spec_example", "_worked_example")
json.dump({k: v for k, v in case.items() if k in keep}, open(sys.argv[2], "w"), indent=1)
PY
done
