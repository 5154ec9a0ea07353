# The layer check run on small trees of its own: it passes a tree that keeps to the layers and
# fails, naming the file and the include, on one planted include that runs up and on one that
# runs sideways; its graph finds the ring the upward include closes.
#   cmake -DCHECK=cmake/CheckLayers.cmake -DTREES=tests/data/layers -P CheckLayersSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# Runs the check on TREES/<tree>; it must end with `result` (0 or 1) and print each text.
function(expect tree result)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DROOT=${TREES}/${tree} -DGRAPH=ON -P ${CHECK}
        RESULT_VARIABLE got OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT got EQUAL result)
        message("${tree}: the check ended with ${got}, not ${result}:\n${output}")
        math(EXPR failures "${failures} + 1")
    endif()
    foreach(text IN LISTS ARGN)
        string(FIND "${output}" "${text}" at)
        if(at EQUAL -1)
            message("${tree}: the check did not say\n  ${text}\nit said:\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

expect(sound 0
    "No cycle"
    "keep to the layers")
expect(upward 1
    "document/Clock.h: #include \"app/Window.h\" runs up from document/ (layer 0) to app/ (layer 5)"
    "Cycle: these folders include each other round, or lead into such a ring: app, document"
    "1 include(s) break the layers")
expect(sideways 1
    "editing/List.cpp: #include \"settings/Dialog.h\" runs sideways from editing/ to settings/"
    "1 include(s) break the layers")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} expectation(s) of the layer check failed")
endif()
message("The layer check passes the sound tree and fails on each planted include.")
