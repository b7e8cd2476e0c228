# Run by CPack on the staged tree before it becomes the .deb (CPACK_PRE_BUILD_SCRIPTS).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/velloway)
  message(FATAL_ERROR "debian_layout: no ${root}/bin/velloway to move")
endif()
# The programs go where Debian keeps games; the game still finds ../share/velloway and
# ../libexec/velloway.
file(MAKE_DIRECTORY ${root}/games)
foreach(program velloway velloway-services)
  file(RENAME ${root}/bin/${program} ${root}/games/${program})
endforeach()
file(REMOVE_RECURSE ${root}/bin)

find_program(strip_program NAMES strip REQUIRED)
file(GLOB shared_objects ${root}/libexec/velloway/*.so)
foreach(binary ${root}/games/velloway ${root}/games/velloway-services ${shared_objects})
  execute_process(COMMAND ${strip_program} --remove-section=.comment --remove-section=.note ${binary}
                  RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "debian_layout: cannot strip ${binary}")
  endif()
endforeach()
# Shared objects are not executables.
file(CHMOD ${shared_objects} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
