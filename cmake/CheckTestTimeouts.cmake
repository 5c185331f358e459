# The time-out check, run by CTest as
#   cmake -DHM_CTEST=<ctest> -DHM_BUILD_DIR=<build tree> -P CheckTestTimeouts.cmake
# Fails (one line per test) when a test of the build tree has no TIMEOUT
# property: such a test would spin for CTest's default of 1500 s when a fault
# makes it loop, and hold the whole run.
cmake_minimum_required(VERSION 3.25)
if(NOT HM_CTEST OR NOT HM_BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DHM_CTEST=<ctest> -DHM_BUILD_DIR=<build tree> -P CheckTestTimeouts.cmake")
endif()

execute_process(COMMAND "${HM_CTEST}" --show-only=json-v1 --test-dir "${HM_BUILD_DIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_VARIABLE listingError)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed: ${listingError}")
endif()

string(JSON count LENGTH "${listing}" tests)
# Each test lists a property at most once: as many TIMEOUT entries as tests
# means every test has one, without walking the listing test by test.
string(REGEX MATCHALL "\"name\" *: *\"TIMEOUT\"" timeouts "${listing}")
list(LENGTH timeouts timeoutCount)
set(without)
if(count GREATER 0 AND NOT timeoutCount EQUAL count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON test GET "${listing}" tests ${i})
    string(JSON name GET "${test}" name)
    string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
    set(found FALSE)
    if(NOT none)
      string(JSON propertyCount LENGTH "${properties}")
      if(propertyCount GREATER 0)
        math(EXPR lastProperty "${propertyCount} - 1")
        foreach(j RANGE ${lastProperty})
          string(JSON property GET "${properties}" ${j} name)
          if(property STREQUAL "TIMEOUT")
            set(found TRUE)
          endif()
        endforeach()
      endif()
    endif()
    if(NOT found)
      list(APPEND without "${name}")
    endif()
  endforeach()
endif()

if(without)
  list(LENGTH without missing)
  list(JOIN without "\n  " names)
  message(FATAL_ERROR "${missing} of ${count} tests have no TIMEOUT:\n  ${names}")
endif()
message(STATUS "all ${count} tests have a TIMEOUT")
