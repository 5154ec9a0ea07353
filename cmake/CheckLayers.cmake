# Checks that the source folders stand in layers: an #include "folder/File.h" may name a file of
# its own folder or of a folder on a lower layer, never one above it nor one beside it.
#
#   cmake -DROOT=src -P cmake/CheckLayers.cmake              the check (fails naming each include)
#   cmake -DROOT=src -DGRAPH=ON -P cmake/CheckLayers.cmake   also prints the folder include graph
#                                                            and whether it has a cycle
cmake_minimum_required(VERSION 3.25)

# The layers, from the top down:
#   5  app            the main window, its commands, menus and toolbar, start-up, About, What's
#                     New, the error report
#   4  editing        segment list, cards, segment dialog, inspector, colour panel
#      settings       Clock Properties, the font chooser, Preferences
#      update-window  the update window and the checker's messages
#   3  ui-kit         what every window uses: message boxes and file dialogs, layouts, dialog
#                     parts, pictures, the light or dark look
#   2  rendering      the clock face, the status line, the logo area
#      pdf            the PDF export
#      update         version rules, the feed, the transfers
#   1  preferences    the preferences and their store
#   0  document       the open clock, its rows, its document and the declared file types
# Files directly in ROOT (main.cpp) stand above every folder. Headers generated into the build
# (quarnix/...) hold build settings only and may be included from anywhere.
set(layer_5 app)
set(layer_4 editing settings update-window)
set(layer_3 ui-kit)
set(layer_2 rendering pdf update)
set(layer_1 preferences)
set(layer_0 document)
set(layer_count 6)
set(generated_folders quarnix)

if(NOT ROOT)
    message(FATAL_ERROR "Name the tree to check: cmake -DROOT=<folder> -P CheckLayers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "${ROOT} is no folder")
endif()

math(EXPR top "${layer_count} - 1")
foreach(rank RANGE ${top})
    foreach(folder IN LISTS layer_${rank})
        set(rank_of_${folder} ${rank})
    endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.cpp" "${ROOT}/*.h")
list(SORT sources)

set(faults "")
set(edges "")
foreach(source IN LISTS sources)
    if(source MATCHES "^([^/]+)/")
        set(from ${CMAKE_MATCH_1})
        if(NOT DEFINED rank_of_${from})
            list(APPEND faults "${source}: its folder ${from}/ has no layer in the table")
            continue()
        endif()
        set(from_rank ${rank_of_${from}})
    else()
        # A file of the top folder (the program's main) stands above every layer.
        set(from top-level)
        set(from_rank ${layer_count})
    endif()

    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
        if(NOT target MATCHES "^([^/]+)/")
            continue() # a file beside it, in its own folder
        endif()
        set(to ${CMAKE_MATCH_1})
        if(to STREQUAL from OR to IN_LIST generated_folders)
            continue()
        endif()
        if(NOT DEFINED rank_of_${to})
            list(APPEND faults "${source}: #include \"${target}\" names ${to}/, which has no layer")
            continue()
        endif()
        list(APPEND edges "${from}>${to}")
        set(to_rank ${rank_of_${to}})
        if(to_rank GREATER from_rank)
            list(APPEND faults
                "${source}: #include \"${target}\" runs up from ${from}/ (layer ${from_rank}) to ${to}/ (layer ${to_rank})")
        elseif(to_rank EQUAL from_rank)
            list(APPEND faults
                "${source}: #include \"${target}\" runs sideways from ${from}/ to ${to}/ (both layer ${to_rank})")
        endif()
    endforeach()
endforeach()

if(GRAPH)
    # The graph as the includes draw it, whatever the table says: each folder with the folders
    # it includes and how often.
    set(folders ${edges})
    list(TRANSFORM folders REPLACE ">.*" "")
    set(targets ${edges})
    list(TRANSFORM targets REPLACE ".*>" "")
    list(APPEND folders ${targets})
    list(REMOVE_DUPLICATES folders)
    list(SORT folders)
    message("Folder include graph of ${ROOT} (includes of each pair):")
    foreach(folder IN LISTS folders)
        set(line "")
        set(targets_of_${folder} "")
        foreach(other IN LISTS folders)
            set(count 0)
            foreach(edge IN LISTS edges)
                if(edge STREQUAL "${folder}>${other}")
                    math(EXPR count "${count} + 1")
                endif()
            endforeach()
            if(count GREATER 0)
                string(APPEND line " ${other}(${count})")
                list(APPEND targets_of_${folder} ${other})
            endif()
        endforeach()
        if(line)
            message("  ${folder} ->${line}")
        endif()
    endforeach()

    # Takes away, round by round, the folders that include no folder still left; what cannot be
    # taken away lies on a cycle or leads into one.
    set(left ${folders})
    set(removed TRUE)
    while(left AND removed)
        set(removed FALSE)
        foreach(folder IN LISTS left)
            set(waits FALSE)
            foreach(other IN LISTS targets_of_${folder})
                if(other IN_LIST left)
                    set(waits TRUE)
                endif()
            endforeach()
            if(NOT waits)
                list(REMOVE_ITEM left ${folder})
                set(removed TRUE)
            endif()
        endforeach()
    endwhile()
    if(left)
        string(REPLACE ";" ", " left "${left}")
        message("Cycle: these folders include each other round, or lead into such a ring: ${left}")
    else()
        message("No cycle: the folders can be ordered so that every include runs down.")
    endif()
endif()

if(faults)
    list(LENGTH faults count)
    foreach(fault IN LISTS faults)
        message("${fault}")
    endforeach()
    message(FATAL_ERROR "${count} include(s) break the layers of ${ROOT}")
endif()
message("The includes of ${ROOT} keep to the layers.")
