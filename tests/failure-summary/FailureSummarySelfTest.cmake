# The summary printed after a failed run, read from a log of a run in which a shuffled run failed
# between hundreds of lines of warnings, one case crashed, one ran out of time, one failed inside
# the output of a program it ran, and a check that is no test program failed: each failed test
# is named, with its failing case and message, in a few dozen lines.
#
#   cmake -DAWK=awk -DSUMMARY=failure_summary.awk -DLOG=LastTest.log -P FailureSummarySelfTest.cmake
execute_process(COMMAND ${AWK} -f ${SUMMARY} ${LOG}
    OUTPUT_VARIABLE summary RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the summary could not be made (${result}):\n${summary}")
endif()

set(expected
    "--- folder.WholeProgramShuffled"
    "test_cases.cpp:7: Failure"
    "the first message"
    "[  FAILED  ] Some.Fails"
    "--- Some.Crashes"
    "ended inside the case Some.Crashes"
    "--- Some.Hangs"
    "ended inside the case Some.Hangs"
    "--- Outer.RunsAProbe"
    "Actual: false (the inner message)"
    "[  FAILED  ] Outer.RunsAProbe"
    "--- Layers.IncludesRunDown"
    "src/x.cpp includes app/y.h")
set(missing)
foreach(line IN LISTS expected)
    string(FIND "${summary}" "${line}" at)
    if(at EQUAL -1)
        list(APPEND missing "${line}")
    endif()
endforeach()
foreach(unwanted "Some.Passes" "a warning that says nothing" "a later warning")
    string(FIND "${summary}" "${unwanted}" at)
    if(NOT at EQUAL -1)
        list(APPEND missing "no \"${unwanted}\"")
    endif()
endforeach()

string(REGEX MATCHALL "\n" newlines "${summary}")
list(LENGTH newlines count)
if(count GREATER 80)
    list(APPEND missing "at most 80 lines, not ${count}")
endif()

if(missing)
    list(JOIN missing "\n  " told)
    message(FATAL_ERROR "The summary lacks:\n  ${told}\nIt reads:\n${summary}")
endif()
