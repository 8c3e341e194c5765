# SPDX-License-Identifier: MIT
# Run by cpack on its staging folder before it packs it, after the strip: the programs and the
# module keep no note of the compilers that built them (the .comment and .note sections), as
# Debian's own packages do not.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND "${CPACK_SCAFFLE_OBJCOPY}" --remove-section=.comment
                                --remove-section=.note "${file}"
                        RESULT_VARIABLE result ERROR_VARIABLE problem)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "cannot take the build notes out of ${file}: ${problem}")
        endif()
    endif()
endforeach()
