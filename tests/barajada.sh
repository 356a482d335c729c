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
# The program run here is the optimised one, on the system's allocator, which hands a freed block's
# address back at once: a test that tells two objects apart by their addresses fails. Freed memory
# is filled with a pattern and new memory with its complement, so that a test that reads an object
# after freeing it, or memory it never wrote, reads garbage rather than what happened to be there.
export MALLOC_PERTURB_="${MALLOC_PERTURB_:-165}"
semilla="${ORBEL_SEMILLA:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "$(basename "$programa") barajado con semilla $semilla (ORBEL_SEMILLA=$semilla para repetirlo)"
exec "$programa" --gtest_shuffle --gtest_random_seed="$semilla" --gtest_brief=1 "$@"
