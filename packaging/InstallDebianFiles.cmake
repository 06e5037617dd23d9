# Run by CPack (CPACK_INSTALL_SCRIPTS) while it stages the Debian package:
# adds the files only a Debian package carries, the machine-readable
# copyright file, the compressed changelog and the lintian overrides.

# The program's --help names the viewer page by the prefix the build was
# configured with; a package installing elsewhere would point it at nothing.
if(NOT CPACK_EWG_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "This build is configured for ${CPACK_EWG_CONFIGURED_PREFIX}, "
        "the package installs to ${CPACK_PACKAGING_INSTALL_PREFIX}: make the package from a "
        "build configured with -DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()

set(source "${CPACK_EWG_PACKAGING_DIR}")
set(work "${CPACK_EWG_WORK_DIR}")
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${prefix}/share/doc/edge-weighted-graph")
set(mode PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

find_program(GZIP_PROGRAM gzip REQUIRED)
file(MAKE_DIRECTORY "${work}")
file(COPY_FILE "${source}/changelog" "${work}/changelog")
file(REMOVE "${work}/changelog.gz")
execute_process(COMMAND "${GZIP_PROGRAM}" -9n "${work}/changelog" COMMAND_ERROR_IS_FATAL ANY)

file(INSTALL "${source}/copyright" "${work}/changelog.gz" DESTINATION "${doc}" ${mode})
file(INSTALL "${source}/lintian-overrides" DESTINATION "${prefix}/share/lintian/overrides"
    RENAME edge-weighted-graph ${mode})
