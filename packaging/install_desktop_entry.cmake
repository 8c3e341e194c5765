# SPDX-License-Identifier: MIT
# Run by "cmake --install" for the per-user layout: the menu entry starts the game by its full
# path, PREFIX/bin/scaffle95, since PREFIX/bin need not be on the desktop's PATH. Expects
# scaffle_desktop_source (the configured entry) and scaffle_desktop_work (a folder to write in).
set(exec "${CMAKE_INSTALL_PREFIX}/bin/scaffle95")
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    # Quoted as an Exec argument, then escaped as a desktop-entry string.
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
file(READ "${scaffle_desktop_source}" entry)
string(REPLACE "\nExec=scaffle95\n" "\nExec=${exec}\n" entry "${entry}")
get_filename_component(name "${scaffle_desktop_source}" NAME)
# One folder per prefix, so installs into two prefixes at once do not swap their entries.
string(SHA256 prefix_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${scaffle_desktop_work}/${prefix_key}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/${name}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${work}/${name}")
file(REMOVE_RECURSE "${work}")
