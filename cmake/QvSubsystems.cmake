# The subsystem folders of src/, in layer order: each may use only the ones
# before it.
set(QV_SUBSYSTEMS core console tui panels fileops exec viewer editor archive search app)

# qv_add_subsystem_libraries(PREFIX SOURCE_DIR INSTALL_DATA_DIR LAST OUT_VAR)
# Makes one static library <PREFIX><sub> per subsystem folder up to and
# including LAST, each linked with the ones before it; folders without
# sources are skipped. OUT_VAR receives the libraries made, in order.
function(qv_add_subsystem_libraries prefix source_dir install_data_dir last out_var)
  set(built "")
  foreach(sub IN LISTS QV_SUBSYSTEMS)
    file(GLOB sources CONFIGURE_DEPENDS "${source_dir}/src/${sub}/*.cpp" "${source_dir}/src/${sub}/*.c")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
      add_library(${prefix}${sub} STATIC ${sources})
      target_include_directories(${prefix}${sub} PUBLIC "${source_dir}/src")
      target_compile_definitions(${prefix}${sub} PUBLIC
        QV_INSTALL_DATA_DIR="${install_data_dir}" QV_SOURCE_DATA_DIR="${source_dir}/data")
      target_link_libraries(${prefix}${sub} PUBLIC ${built} Threads::Threads PkgConfig::LZMA)
      list(APPEND built ${prefix}${sub})
    endif()
    if(sub STREQUAL last)
      break()
    endif()
  endforeach()
  set(${out_var} ${built} PARENT_SCOPE)
endfunction()
