# Installation: the programs in bin/, librvole.so in lib/, the help topics in
# share/runvane/help/, icons, desktop entries, man pages and the systemd user
# unit in their freedesktop places. The programs find each other relative to
# their own folder, so any prefix works.

include(GNUInstallDirs)

set(runvane_programs runvane settings runvanectl rvbasic)
if(TARGET rvide)
  list(APPEND runvane_programs rvide)
endif()
install(TARGETS ${runvane_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS rvole LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/runvane/help)
install(FILES ${PROJECT_SOURCE_DIR}/dist/icons/runvane.svg ${PROJECT_SOURCE_DIR}/dist/icons/rvide.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The desktop entries and the systemd user unit name the programs by their
# full path, so they are written at install time for the prefix given then.
# The unit is installed but never enabled: each user turns it on for
# themselves (systemctl --user enable --now runvane).
foreach(entry runvane-settings.desktop rvide.desktop runvane.service)
  set(in ${PROJECT_SOURCE_DIR}/dist/${entry}.in)
  set(out ${PROJECT_BINARY_DIR}/dist/${entry})
  if(entry MATCHES "\\.service$")
    set(destination "lib/systemd/user")
  else()
    set(destination "${CMAKE_INSTALL_DATADIR}/applications")
  endif()
  install(CODE "
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${in}\" \"${out}\" @ONLY)
    file(INSTALL \"${out}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\")")
endforeach()
file(GLOB runvane_man_pages ${PROJECT_SOURCE_DIR}/docs/man/*.1)
install(FILES ${runvane_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Programs run from the build tree find their siblings, the library and the
# help through this list (see platform/program_files.h).
set(runvane_build_tree_list "help=${PROJECT_SOURCE_DIR}/docs/help\n")
foreach(program IN LISTS runvane_programs)
  string(APPEND runvane_build_tree_list "${program}=$<TARGET_FILE:${program}>\n")
endforeach()
string(APPEND runvane_build_tree_list "librvole.so=$<TARGET_FILE:rvole>\n")
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/runvane-build-tree.txt
     CONTENT "${runvane_build_tree_list}")

if(BUILD_TESTING)
  add_test(NAME install_test
           COMMAND ${PROJECT_SOURCE_DIR}/dist/install_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR})
  set_tests_properties(install_test PROPERTIES TIMEOUT 300)
  # Every topic a program opens by name is a page, and the pages' links resolve.
  add_test(NAME help_topics_test
           COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/docs/help_check.py ${PROJECT_SOURCE_DIR})
endif()
