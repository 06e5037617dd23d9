# Run at install time (from the install(CODE) in CMakeLists.txt): writes the
# manual page for the prefix being installed to, compresses it the way Debian
# wants (gzip -9n: smallest, no name or time stamp) and installs it.
#
# Set by the caller: PROJECT_VERSION, EWG_MAN_TEMPLATE, EWG_MAN_WORK_DIR,
# EWG_DATADIR, EWG_MANDIR
# (the last two as GNUInstallDirs gives them, relative to the prefix or not).

function(under_prefix dir out)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

under_prefix("${EWG_DATADIR}" CMAKE_INSTALL_FULL_DATADIR)
under_prefix("${EWG_MANDIR}" man_dir)

find_program(GZIP_PROGRAM gzip REQUIRED)
set(page "${EWG_MAN_WORK_DIR}/edge-weighted-graph.1")
configure_file("${EWG_MAN_TEMPLATE}" "${page}" @ONLY)
file(REMOVE "${page}.gz")
execute_process(COMMAND "${GZIP_PROGRAM}" -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${page}.gz" DESTINATION "${man_dir}/man1" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
