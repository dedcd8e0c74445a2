#!/usr/bin/env bash
# The bash completion of duv and duvstats (packaging/bash-completion/duv), run as bash runs it on
# the programs of a build: for each command line, the words offered must include some words and
# must leave out others. A line is split as bash splits it (an = is a word of its own); a line
# ending in a space completes a new word.
#   tests/package/completion_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/duv-completion-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export PATH="$build/bin:$PATH" HOME="$tmp/home"
unset DUV_HOME XDG_DATA_HOME
# shellcheck source=../../packaging/bash-completion/duv
source "$src/packaging/bash-completion/duv"

# Files and folders for the options that take them.
cd "$tmp" || exit 1
mkdir -p Dsite Rdir
: >Dfile
: >Rgame.rec
: >Ggame.json

failures=0
# complete LINE INCLUDED EXCLUDED: the words offered for LINE include every word of INCLUDED and
# none of EXCLUDED; INCLUDED "=" WORDS means exactly WORDS.
complete_line() {
    local line=$1 included=$2 excluded=$3 spaced words offered w
    spaced=${line//=/ = }
    read -ra words <<<"$spaced"
    [[ $line == *" " ]] && words+=("")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMPREPLY=()
    complete -p "${words[0]}" >/dev/null 2>&1 || {
        echo "FAILED: no completion for ${words[0]}"
        failures=$((failures + 1))
        return
    }
    _duv
    offered=" $(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')"
    if [[ $included == "= "* ]]; then
        local exact
        exact=" $(tr ' ' '\n' <<<"${included#= }" | sort | tr '\n' ' ')"
        [[ $offered == "$exact" ]] || {
            echo "FAILED: '$line' offered [$offered], not exactly [$exact]"
            failures=$((failures + 1))
        }
        return
    fi
    for w in $included; do
        [[ $offered == *" $w "* ]] || {
            echo "FAILED: '$line' did not offer $w (offered [$offered])"
            failures=$((failures + 1))
        }
    done
    for w in $excluded; do
        [[ $offered != *" $w "* ]] || {
            echo "FAILED: '$line' offered $w (offered [$offered])"
            failures=$((failures + 1))
        }
    done
}

# line | included | excluded
cases=(
    # subcommands, and options only for a word that starts with -
    "duv |simulate season schedule next playoffs|--dir export"
    "duv --|--dir --seed --record --replay --headless --version --help|--games --json simulate"
    "duv sim|= simulate|"
    "duvstats |export update zero standings new-season draft site boxscore|simulate --dir"
    "duvstats ex|= export|"
    # each subcommand's own options
    "duv simulate --|--games --seed --json --jobs --records --dir|--replay --headless"
    "duv simulate --g|= --games|"
    "duvstats zero --|--team --all --league|--format"
    "duvstats export --|--format --out --league --career|--team"
    # an option's value is not the subcommand; a flag takes no value
    "duv --dir simulate |simulate season|--games"
    "duv --dir /srv/league simulate --jo|= --jobs|"
    "duv --headless |simulate season|"
    "duv --dir=x season --w|= --weeks|"
    # values: one of a list, directories, files, nothing for a number
    "duvstats export --format |= csv json|"
    "duvstats export --format=j|= json|"
    "duvstats site --out D|= Dsite|"
    "duv simulate --records=D|= Dsite|"
    "duv --replay R|Rgame.rec|"
    "duvstats boxscore G|= Ggame.json|"
    "duv simulate --games |= |"
)
for case in "${cases[@]}"; do
    IFS='|' read -r line included excluded <<<"$case"
    complete_line "$line" "$included" "$excluded"
done

[ "$failures" -eq 0 ] || exit 1
echo "ok: ${#cases[@]} command lines of duv and duvstats completed"
