# Which way the arrows point: the data folders and the tools include nothing from the windows or startup/,
# and each of them only from itself and the folders below it. Run by ctest:
#   cmake -DROOT=<source folder> -P tests/arrows.cmake
cmake_minimum_required(VERSION 3.25)
set(rules
    "src/ui:ui"
    "src/records:ui,records"
    "src/content:ui,records,content"
    "src/checking:ui,records,content,checking"
    "tools:ui,records,content,checking")
set(folders ui records content checking startup lesson tasks appearance help app)
set(faults "")
foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target "${line}")
            if(target IN_LIST folders AND NOT target IN_LIST allowed)
                file(RELATIVE_PATH name "${ROOT}" "${file}")
                string(APPEND faults "  ${name}: ${line} (${folder}/ may include from ${allowed})\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    string(REPLACE ";" ", " faults "${faults}")
    message(FATAL_ERROR "An include points up into a window or startup/:\n${faults}")
endif()
