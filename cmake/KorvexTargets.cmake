# kvx_library(<name> DIRS <dir>... [DEPS <target>...] [PRIVATE_DEPS <target>...])
# Builds a static library from every .cpp under the given folders, so adding a
# source file never needs a build-file edit. A library without sources yet is
# an interface target, so the ones that link it still configure.
function(kvx_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    kvx_unity_groups(${name} "${sources}")
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Libraries (and korvex-cli) compile as unity files of up to 16 sources from one folder
# (8 took a third less compile time than one file at a time, 16 a sixth less
# again), since each file's headers are parsed and its inline code generated
# once per group. File-local names must therefore differ between
# the files of a folder. Test programs (ACROSS_FOLDERS) group
# up to 32 sources whatever their folder: their files are small and share
# GoogleTest and the engine's headers, whose parsing and inline code each
# group pays once (32 rather than 16: 7 % less compile time, at about
# 1.5 GB of compiler memory for the largest group); file-local names must
# differ within the whole program.
function(kvx_unity_groups target sources)
  cmake_parse_arguments(ARG "ACROSS_FOLDERS" "" "" ${ARGN})
  set(size 16)
  if(ARG_ACROSS_FOLDERS)
    set(size 32)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(previous_dir "")
  set(count 0)
  foreach(source IN LISTS sources)
    if(ARG_ACROSS_FOLDERS)
      set(group "${target}")
    else()
      get_filename_component(dir "${source}" DIRECTORY)
      if(NOT dir STREQUAL previous_dir)
        set(previous_dir "${dir}")
        set(count 0)
      endif()
      file(RELATIVE_PATH group "${PROJECT_SOURCE_DIR}" "${dir}")
    endif()
    math(EXPR batch "${count} / ${size}")
    string(MAKE_C_IDENTIFIER "${group}_${batch}" group)
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
    math(EXPR count "${count} + 1")
  endforeach()
endfunction()

# kvx_test(<name> DIRS <dir>... DEPS <target>... [SHARDS <n>] [LABELS <label>...]
#          [TOGETHER <suite>...] [UNOPTIMISED])
# One GoogleTest program per library (the target "test-programs" builds them all). ctest runs each program whole, in one
# process (or in n processes, each a shard of its cases by GoogleTest's own
# sharding): starting a sanitizer-built program costs more than most cases
# take. The cases of the TOGETHER suites (the long ones: walks over the real
# movies, seeded hostile-input sweeps, browser screenshots) run in one entry of
# their own (<name>.together, label "slow"), left out of the shards: the quick
# loop (scripts/test --quick) leaves them out, and those that walk the real
# movies share that walk in one process. An entry whose filter no longer
# names a case fails. The output shows
# only the cases that fail; one case alone is
#   build/debug/tests/test_swf --gtest_filter='Suite.Case'
# UNOPTIMISED builds the program's own code at -O0 (the libraries it checks
# keep their flags), for programs whose cases do little work in their own
# code: a quarter less compile time for a few seconds more of running.
function(kvx_test name)
  cmake_parse_arguments(ARG "UNOPTIMISED" "SHARDS" "DIRS;DEPS;LABELS;TOGETHER" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_property(GLOBAL APPEND PROPERTY KORVEX_TEST_PROGRAMS ${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kvx_test_support GTest::gtest GTest::gtest_main)
  kvx_unity_groups(${name} "${sources}" ACROSS_FOLDERS)
  if(ARG_UNOPTIMISED)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # No test reaches the update server.
  set(environment "KORVEX_FIXTURES=${KORVEX_FIXTURES}" "GTEST_BRIEF=1" "KORVEX_NO_UPDATE_CHECK=1")
  if(ARG_TOGETHER)
    list(TRANSFORM ARG_TOGETHER APPEND ".*")
    string(JOIN ":" together ${ARG_TOGETHER})
    add_test(NAME ${name}.together COMMAND ${name})
    set(labels ${ARG_LABELS} slow)
    list(REMOVE_DUPLICATES labels)
    set_tests_properties(${name}.together PROPERTIES LABELS "${labels}"
      ENVIRONMENT "${environment};GTEST_FILTER=${together}"
      FAIL_REGULAR_EXPRESSION " 0 tests from 0 test suites ran")
    list(APPEND environment "GTEST_FILTER=-${together}")
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS "${ARG_LABELS}")
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}.${shard} COMMAND ${name})
    set_tests_properties(${name}.${shard} PROPERTIES LABELS "${ARG_LABELS}"
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
