# Read by ctest in the debug build: with KORVEX_FUZZ_SMOKE_TESTS naming the
# fuzz build's folder of fuzz targets (build/fuzz/fuzz), its smoke tests join
# this run and share its cores, instead of running after it with a core idle
# at the end (scripts/test).
if(DEFINED ENV{KORVEX_FUZZ_SMOKE_TESTS})
  subdirs("$ENV{KORVEX_FUZZ_SMOKE_TESTS}")
endif()
