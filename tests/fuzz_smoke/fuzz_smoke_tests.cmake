# Read by ctest in the debug build: with KORVEX_FUZZ_SMOKE_TESTS naming the
# fuzz build's folder of fuzz targets (an absolute path: build/fuzz/fuzz), its
# smoke tests join this run and share its cores (scripts/test builds them
# first; ctest itself rebuilds nothing). A folder without them fails the run
# instead of leaving the fuzz tests out unseen.
if(DEFINED ENV{KORVEX_FUZZ_SMOKE_TESTS})
  if(EXISTS "$ENV{KORVEX_FUZZ_SMOKE_TESTS}/CTestTestfile.cmake")
    subdirs("$ENV{KORVEX_FUZZ_SMOKE_TESTS}")
  else()
    add_test(fuzz-smoke.missing sh -c "echo 'no fuzz smoke tests in $ENV{KORVEX_FUZZ_SMOKE_TESTS}' >&2; exit 1")
    set_tests_properties(fuzz-smoke.missing PROPERTIES LABELS fuzz-smoke)
  endif()
endif()
