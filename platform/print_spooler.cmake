# The print spooler for the spooler-change event: CUPS through lpstat, run
# with the helper-program runner of the network library.

add_library(rvspooler ${CMAKE_CURRENT_LIST_DIR}/lpstat_print_spooler.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/spooler_change_watch.cpp)
target_include_directories(rvspooler PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(rvspooler PUBLIC rvplatform rvnetwork Threads::Threads)

if(BUILD_TESTING)
  runvane_add_test(spooler_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/spooler_change_watch_test.cpp
    LIBS rvspooler)
endif()
