# Runs one fuzz target for SECONDS over its seeds: the folders in SEEDS
# ("|"-separated), or with a SEED_TOOL the files it writes (given those
# folders). Fails on any finding (crash, leak, input slower than 10 s), which
# is kept in WORK/artifacts.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/seeds" "${WORK}/artifacts")
string(REPLACE "|" ";" seeds "${SEEDS}")
if(SEED_TOOL)
  execute_process(COMMAND "${SEED_TOOL}" "${WORK}/seeds" ${seeds} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SEED_TOOL} failed: ${status}")
  endif()
  set(seeds "")
endif()
execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10
                        -rss_limit_mb=2048 -artifact_prefix=${WORK}/artifacts/ -print_final_stats=1
                        "${WORK}/corpus" "${WORK}/seeds" ${seeds}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (${status}): see ${WORK}/artifacts")
endif()
