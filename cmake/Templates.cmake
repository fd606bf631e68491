# add_template_databases(TARGET DEST_DIR SCHEMA_DIR)
# Every SCHEMA_DIR/<Name>.sql becomes DEST_DIR/<Name>.mdb, except files listed in
# SCHEMA_DIR/noext.txt (one base name a line), which keep no extension.
# Scripts in a folder SCHEMA_DIR/<Name>.d/ are appended in name order.
# The paths of the databases are left in <TARGET>_FILES for the install rules.
# SCHEMA_DIR/<Name>.from (script paths relative to SCHEMA_DIR, one a line)
# builds <Name> from shared scripts, e.g. parts/*.sql that several templates
# hold in common, so that they cannot drift apart.
# SCHEMA_DIR/versions.txt ("<Name> <version>" a line) gives each template the
# version its header is stamped with: the number of upgrade steps of its kind
# in the program's */history/dbkinds.cpp. A template without one stops cmake.
function(add_template_databases target dest schema_dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${schema_dir}/*.sql ${schema_dir}/*.from)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema_dir}/versions.txt)
  file(STRINGS ${schema_dir}/versions.txt version_lines REGEX "^[^#]")
  set(noext)
  if(EXISTS ${schema_dir}/noext.txt)
    file(STRINGS ${schema_dir}/noext.txt noext)
  endif()
  set(outputs)
  foreach(script IN LISTS scripts)
    get_filename_component(name ${script} NAME_WE)
    set(version)
    foreach(line IN LISTS version_lines)
      if(line MATCHES "^${name}[ \t]+([0-9]+)$")
        set(version ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(version STREQUAL "")
      message(FATAL_ERROR "${schema_dir}/versions.txt gives no version for ${name}")
    endif()
    set(extra)
    if(script MATCHES "\\.from$")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
      file(STRINGS ${script} from)
      list(TRANSFORM from PREPEND ${schema_dir}/)
      list(POP_FRONT from first)
      set(script ${first})
      set(extra ${from})
    elseif(IS_DIRECTORY ${schema_dir}/${name}.d)
      file(GLOB extra CONFIGURE_DEPENDS ${schema_dir}/${name}.d/*.sql)
      list(SORT extra)
    endif()
    if(name IN_LIST noext)
      set(out ${dest}/${name})
    else()
      set(out ${dest}/${name}.mdb)
    endif()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
      COMMAND mkdb -v ${version} ${out} ${script} ${extra}
      DEPENDS mkdb ${script} ${extra} ${schema_dir}/versions.txt
      COMMENT "Template database ${out}")
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${target}_FILES ${outputs} PARENT_SCOPE)
endfunction()
