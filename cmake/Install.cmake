# install_program(PROGRAM FILES file...)
# PROGRAM's own folder lib/PROGRAM under the prefix holds the executable, the
# files it reads beside itself (FILES) and the list of them the program copies
# into each user's App folder; bin/PROGRAM is a relative link to it, so the
# program finds its folder through the link at any prefix. Its desktop entry,
# icons and package documents come from packaging/. Everything belongs to the
# install component PROGRAM, one Debian package each.
function(install_program program)
  cmake_parse_arguments(arg "" "" "FILES" ${ARGN})
  set(dir lib/${program})
  set(stage ${CMAKE_BINARY_DIR}/packaging/${program})
  set(pkg ${CMAKE_SOURCE_DIR}/packaging)

  install(TARGETS ${program} RUNTIME DESTINATION ${dir} COMPONENT ${program})
  install(FILES ${arg_FILES} DESTINATION ${dir} COMPONENT ${program})

  # The name is the one plat::kInstalledList looks for.
  set(names)
  foreach(file IN LISTS arg_FILES)
    get_filename_component(name ${file} NAME)
    string(APPEND names "${name}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${stage}/installed-files.txt CONTENT "${names}")
  install(FILES ${stage}/installed-files.txt DESTINATION ${dir} COMPONENT ${program})

  file(MAKE_DIRECTORY ${stage}/bin)
  file(CREATE_LINK ../lib/${program}/${program} ${stage}/bin/${program} SYMBOLIC)
  install(FILES ${stage}/bin/${program} DESTINATION bin COMPONENT ${program})

  install(FILES ${pkg}/${program}.desktop DESTINATION share/applications COMPONENT ${program})
  install(FILES ${pkg}/icons/${program}.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT ${program})
  install(FILES ${pkg}/icons/${program}.png DESTINATION share/icons/hicolor/256x256/apps COMPONENT ${program})
  install(FILES ${pkg}/copyright DESTINATION share/doc/${program} COMPONENT ${program})

  # A native package's changelog, compressed as Debian wants it (no name or
  # time in the gzip header); its date is the configure time, or
  # SOURCE_DATE_EPOCH for a reproducible package.
  set(maintainer "${PACKAGE_MAINTAINER}")
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${pkg}/changelog.in ${stage}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc ${stage}/changelog OUTPUT_FILE ${stage}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${stage}/changelog.gz DESTINATION share/doc/${program} COMPONENT ${program})
endfunction()
