# Where the suite is installed, included by the top CMakeLists.txt before the sources: the
# commands in the bin folder, each with its manual page; the job-program links to kirv in a
# folder of their own (they are started by name, never typed at a shell); the documents.
include(GNUInstallDirs)
set(KIRV_INSTALL_PROGRAMDIR lib/kirvanta)
set(KIRV_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/kirvanta)
find_program(KIRV_GZIP gzip REQUIRED)

# kirv_install_compressed(FILE DESTINATION): FILE (from the source tree) is installed as FILE.gz,
# compressed in the build as Debian keeps manual pages and documents (gzip -9n: the same bytes in
# every build).
function(kirv_install_compressed source destination)
  cmake_path(GET source FILENAME name)
  set(copy ${PROJECT_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${KIRV_GZIP} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}" VERBATIM)
  add_custom_target(compressed_${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

# kirv_install_command(TARGET): a command of the suite (an executable target, on PATH once
# installed) with its manual page docs/TARGET.1, which every command has.
function(kirv_install_command target)
  set(page ${PROJECT_SOURCE_DIR}/docs/${target}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "The command ${target} has no manual page: write docs/${target}.1")
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  kirv_install_compressed(${page} ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
