#!/usr/bin/env bash
# Runs a whole test program once in one process with its tests in shuffled order, so that a test
# that depends on what an earlier one left behind (or leaves something behind) fails. The order
# comes from ORBEL_SEMILLA (1..99999); without it a seed is drawn and printed, so that a failing
# order can be run again with ORBEL_SEMILLA=<seed>.
set -uo pipefail
programa="$1"
shift
# The tests that convert documents through LibreOffice skip themselves here (ORBEL_BARAJADA): they
# check the files, which the ordinary run already did, and would make this run the longest by far.
export ORBEL_BARAJADA=1
# Without the sanitizer's quarantine a freed block's address comes back at once, as it does with
# the optimised program's allocator: a test that tells two objects apart by their addresses, or
# reads an object after freeing it, fails here and not only in the optimised build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
semilla="${ORBEL_SEMILLA:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "$(basename "$programa") barajado con semilla $semilla (ORBEL_SEMILLA=$semilla para repetirlo)"
exec "$programa" --gtest_shuffle --gtest_random_seed="$semilla" --gtest_brief=1 "$@"
