#!/usr/bin/env bash
# Runs every fenced command block in docs/*.md marked "```sh runnable", from
# the checkout, with BUILD set to the build folder (first argument, default
# build) and nothing on standard input. A block marked "```sh by-hand" (a
# build, a long run) is left to the reader; a "```sh" block with neither mark
# fails, so that no command goes unchecked by mistake. Fails naming the file
# and line of every block that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD=${1:-build}
status=0
for doc in docs/*.md; do
  line=0
  block=""
  start=0
  inside=0
  while IFS= read -r text || [[ -n $text ]]; do
    line=$((line + 1))
    if [[ $inside -eq 0 && $text == '```sh runnable' ]]; then
      inside=1
      start=$line
      block=""
    elif [[ $inside -eq 0 && $text == '```sh'* && $text != '```sh by-hand' ]]; then
      echo "UNMARKED: $doc:$line (mark it \"sh runnable\" or \"sh by-hand\")" >&2
      status=1
    elif [[ $inside -eq 1 && $text == '```' ]]; then
      inside=0
      echo "== $doc:$start"
      if ! bash -euo pipefail -c "$block" </dev/null; then
        echo "FAILED: $doc:$start" >&2
        status=1
      fi
    elif [[ $inside -eq 1 ]]; then
      block+="$text"$'\n'
    fi
  done < "$doc"
done
exit $status
