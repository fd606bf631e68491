# The four rotation databases, packed from the committed wheel texts beside
# the zonepick executable. The search itself (wheelgen) is not rerun here.
set(ZONEPICK_WHEEL_DIR ${CMAKE_BINARY_DIR}/zonepick)
set(ZONEPICK_WHEEL_FILES)
foreach(db Xuanzhuanjb Xuanzhuancj XuanzhuanDT XuanzhuanF6)
  set(src ${CMAKE_CURRENT_LIST_DIR}/${db}.txt)
  set(out ${ZONEPICK_WHEEL_DIR}/${db})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZONEPICK_WHEEL_DIR}
    COMMAND wheelpack ${out} ${src}
    DEPENDS wheelpack ${src}
    COMMENT "Rotation database ${db}")
  list(APPEND ZONEPICK_WHEEL_FILES ${out})
endforeach()
add_custom_target(zonepick_wheels ALL DEPENDS ${ZONEPICK_WHEEL_FILES})
add_dependencies(zonepick zonepick_wheels)
