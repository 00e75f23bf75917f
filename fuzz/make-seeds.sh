#!/usr/bin/env bash
# Makes the fuzzers' starting files from what tovan-cli itself writes: a demonstration collection by
# tovan-cli gives an animal transfer file, a backup, its tables as CSV and its settings files; the
# older tables and memo files come from fuzz_seed_tables (pxlib's writing functions). The text
# seeds (station batches, formulas, report texts) are written by hand and stay as they are.
#   bash fuzz/make-seeds.sh [BUILD_DIR]     (default build/; run after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
corpus=$PWD/fuzz/corpus
cmake --build "$build" --target fuzz_seed_tables | grep -E "error|FAILED" || true
[ -x "$build/fuzz/fuzz_seed_tables" ]
work=$(mktemp -d /tmp/tovan-seeds.XXXXXX)
trap 'rm -rf "$work"' EXIT
cli() { "$build/src/cli/tovan-cli" --workstation "$work/ws" --base "$work/base" --yes "$@"; }

cli init >/dev/null
cli demo --animals 4 --seed 7 >/dev/null
id=$(cli sql "SELECT Id FROM master ORDER BY Id LIMIT 1" | sed -n 2p)

rm -f "$corpus"/TransferImport/* "$corpus"/BackupRestore/* "$corpus"/CsvImport/* "$corpus"/SettingsFiles/* \
      "$corpus"/ParadoxTable/* "$corpus"/MemoFile/*
cli export-animal "$id" "$corpus/TransferImport/demo-animal" >/dev/null
mkdir -p "$work/backups"
cli backup --to "$work/backups" >/dev/null
cp "$(ls "$work"/backups/* | head -1)" "$corpus/BackupRestore/demo-backup"

# The CSV target takes the file's name on its first line.
cli export-csv "$work/csv" >/dev/null
for f in "$work"/csv/*.csv; do
  [ "$(wc -c <"$f")" -le 16384 ] || continue
  { basename "$f"; cat "$f"; } >"$corpus/CsvImport/$(basename "$f" .csv)"
done

for f in "$work"/ws/*.ini "$work"/base/*.ini "$work"/base/Data/*.ini; do
  [ -f "$f" ] && [ "$(wc -c <"$f")" -le 16384 ] && cp "$f" "$corpus/SettingsFiles/$(basename "$(dirname "$f")")-$(basename "$f")"
done

"$build/fuzz/fuzz_seed_tables" "$corpus" >/dev/null
# An older program's backup: its table files zipped.
mkdir -p "$work/older"
cp "$corpus/ParadoxTable/every-type" "$work/older/MASTER.DB"
cp "$corpus/ParadoxTable/memos-without-file" "$work/older/ACTIVITY.DB"
(cd "$work/older" && zip -q -X "$work/older.zip" MASTER.DB ACTIVITY.DB)
cp "$work/older.zip" "$corpus/BackupRestore/older-program-backup"
ls -l "$corpus"/{TransferImport,BackupRestore,CsvImport,SettingsFiles,ParadoxTable,MemoFile}
