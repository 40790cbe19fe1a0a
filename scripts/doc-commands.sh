#!/usr/bin/env bash
# Runs every fenced command block in docs/*.md marked "```sh runnable", from
# the checkout, with BUILD set to the build folder (first argument, default
# build). Fails at the first block that fails, naming its file and line.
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
    elif [[ $inside -eq 1 && $text == '```' ]]; then
      inside=0
      echo "== $doc:$start"
      if ! bash -euo pipefail -c "$block"; then
        echo "FAILED: $doc:$start" >&2
        status=1
      fi
    elif [[ $inside -eq 1 ]]; then
      block+="$text"$'\n'
    fi
  done < "$doc"
done
exit $status
