# Build rules shared by every folder: warnings, runtime, the test and fuzz helpers.

# The build type decides on assert(), unless the tree keeps them in its optimised build.
if(QM_KEEP_ASSERTS)
  foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
    string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${cfg} "${CMAKE_CXX_FLAGS_${cfg}}")
    string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_${cfg} "${CMAKE_C_FLAGS_${cfg}}")
  endforeach()
endif()

if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QM_FUZZ)
  # The fuzz preset builds optimised, with asserts kept: unoptimised, every small string and
  # container call of the code under test stays a call of its own, and an input of a few
  # hundred bytes costs milliseconds instead of a fraction of one.
  # Line tables are all a crash report's stack needs, at a fraction of full debug information's
  # compile and link time.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every program of a tree in one bin/ folder; in a Windows tree the libraries too, the layout of
# an installation.
set(QM_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${QM_BIN_DIR})
if(WIN32)
  # One copied folder must run on a clean Windows: no MinGW runtime DLLs beside the programs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Line tables and function names, no types or locals: enough to turn a crash address into a
  # function and line; the shipped files leave it in their separate .debug files.
  add_compile_options(-g1)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${QM_BIN_DIR})
endif()

# Unity builds: a target's sources are compiled a batch at a time, one translation unit of up to
# eight files, so the headers they share are read and their templates instantiated once a
# batch. Names at file scope (in an anonymous namespace too) are then shared within the batch
# and must differ. QM_UNITY=OFF compiles file by file.
option(QM_UNITY "Compile each target's sources in batches" ON)

# Our own targets get the strict warnings; third-party code keeps its own.
function(qm_strict target)
  if(QM_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 warns falsely on inlined std::string copies at -O2 (its bug 105329, fixed in 13).
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# qm_library(name SOURCES ... [LIBS ...])
function(qm_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  qm_strict(${name})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# qm_executable(name [WINDOWED] SOURCES ... [LIBS ...])
function(qm_executable name)
  cmake_parse_arguments(ARG "WINDOWED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qm_strict(${name})
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
  if(WIN32 AND ARG_WINDOWED)
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()

# GoogleTest is built from the sources Debian ships, the same way in every tree. Elsewhere
# point QM_GTEST_SRC at a GoogleTest source folder, or at none and only the programs are built.
set(QM_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
set(QM_TESTS OFF)
if(NOT QM_FUZZ AND EXISTS ${QM_GTEST_SRC}/CMakeLists.txt)
  set(QM_TESTS ON)
endif()
if(QM_TESTS AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${QM_GTEST_SRC} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()

# Tests and their framework are compiled with light optimisation in the optimised trees: the
# code under test keeps the tree's own, and the test cases' expansions of the framework's
# macros, which cost most of a test's compile at -O3, gain nothing from it. The sanitizer
# tree (Debug) compiles everything unoptimised.
set(QM_TEST_OPTIMIZE $<$<NOT:$<CONFIG:Debug>>:-O1>)
if(QM_TESTS)
  foreach(framework gtest gtest_main gmock gmock_main)
    target_compile_options(${framework} PRIVATE ${QM_TEST_OPTIMIZE})
  endforeach()
endif()

# The test framework's headers cost more to read than most tests: every test target reuses one
# precompiled copy of them. The adapter tests of a Windows tree reuse a second one that holds
# <windows.h> too; the portable tests never see it (its macros rename functions such as AddAtom).
function(qm_test_pch name)
  file(WRITE ${CMAKE_BINARY_DIR}/${name}.cpp "// precompiled test framework headers\n")
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/${name}.cpp)
  qm_strict(${name})
  target_compile_options(${name} PRIVATE ${QM_TEST_OPTIMIZE})
  target_link_libraries(${name} PUBLIC gmock gtest)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ARGN})
endfunction()
if(QM_TESTS)
  qm_test_pch(qm_test_pch)
  if(WIN32)
    qm_test_pch(qm_adapter_test_pch <windows.h>)
  endif()
endif()

# qm_test(name LEVEL unit|protocol|adapter [RUN_SERIAL] SOURCES ... [LIBS ...] [RESOURCE_LOCK name])
#   unit      portable logic with fakes: native trees and win32; natively one ctest entry per
#             test case, under Wine one entry per executable (a Wine start costs far more)
#   protocol  against a real kestro-sim on 127.0.0.1: native trees only
#   adapter   Win32 ports, windows and the hook: Windows trees only, run under Wine
#   RESOURCE_LOCK keeps tests that share a system-wide object (a named mapping) from overlapping
function(qm_test name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "LEVEL;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  # A tree without tests (the fuzz tree) and a level that does not run in this tree: nothing.
  # The portable logic runs natively (64-bit, twice) and under Wine in the 32-bit tree, the one
  # deployed; the 64-bit Windows tree runs only what touches the system.
  if(NOT QM_TESTS
     OR (ARG_LEVEL STREQUAL "protocol" AND WIN32)
     OR (ARG_LEVEL STREQUAL "adapter" AND NOT WIN32)
     OR (ARG_LEVEL STREQUAL "unit" AND WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8))
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Tests that need the keyboard focus or the foreground window run alone; tests that share a
  # system-wide object take its lock.
  set(extra_properties)
  if(ARG_RUN_SERIAL)
    list(APPEND extra_properties RUN_SERIAL TRUE)
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND extra_properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  qm_strict(${name})
  target_compile_options(${name} PRIVATE ${QM_TEST_OPTIMIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A fixture in a file's anonymous namespace is the base of its test classes; in a batch it
    # is no longer in the main file, and g++ would warn of that.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gmock gtest_main)
  if(ARG_LEVEL STREQUAL "adapter")
    target_precompile_headers(${name} REUSE_FROM qm_adapter_test_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM qm_test_pch)
  endif()
  if(WIN32 AND ARG_LEVEL STREQUAL "unit")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LEVEL} TIMEOUT ${ARG_TIMEOUT}
                         ${extra_properties})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES LABELS ${ARG_LEVEL} TIMEOUT ${ARG_TIMEOUT} ${extra_properties})
  endif()
endfunction()

# The fuzz tree builds only its fuzz targets and what they need (./run builds this target).
if(QM_FUZZ)
  add_custom_target(fuzzers)
endif()

# qm_fuzzer(name SOURCES ... [LIBS ...]): a libFuzzer target, built in the fuzz tree only.
function(qm_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QM_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  qm_strict(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)
